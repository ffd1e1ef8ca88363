/*
 * Checks two parts of LinuxDosServices: versionOfRelease, which turns a kernel release string into
 * a DOS major and minor version, and the ctrl-break and verify flags.
 */
#include "linuxdosfixture.h"

#include "platform/linux/linuxdosservices.h"

#include <QTest>

Q_DECLARE_METATYPE(DosVersion)

class TestLinuxDosServices : public LinuxDosFixture
{
    Q_OBJECT

private Q_SLOTS:
    void versionOfRelease_data();
    void versionOfRelease();
    void flagsStartOffAndKeepWhatIsSet();
};

void TestLinuxDosServices::versionOfRelease_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<DosVersion>("version");
    // Major is the leading number and minor the number after the first dot. Anything after that is
    // ignored, and a missing or non-numeric part reads as 0.
    QTest::newRow("Debian") << "6.1.0-18-amd64" << DosVersion {6, 1};
    QTest::newRow("two-digit minor") << "5.15.0-91-generic" << DosVersion {5, 15};
    QTest::newRow("no patch level") << "6.12" << DosVersion {6, 12};
    QTest::newRow("major alone") << "4" << DosVersion {4, 0};
    QTest::newRow("minor not a number") << "3.x" << DosVersion {3, 0};
    QTest::newRow("no number") << "linux" << DosVersion {0, 0};
    QTest::newRow("empty") << "" << DosVersion {0, 0};
}

void TestLinuxDosServices::versionOfRelease()
{
    QFETCH(QString, release);
    QFETCH(DosVersion, version);
    const std::string text = release.toStdString();
    const DosVersion read = LinuxDosServices::versionOfRelease(text);
    QCOMPARE(read.major, version.major);
    QCOMPARE(read.minor, version.minor);
}

// Both flags start off, and each setter changes only its own flag.
void TestLinuxDosServices::flagsStartOffAndKeepWhatIsSet()
{
    LinuxDosServices dos(m_drives);
    QVERIFY(!dos.ctrlBreak());
    QVERIFY(!dos.verify());
    dos.setCtrlBreak(true);
    QVERIFY(dos.ctrlBreak());
    QVERIFY(!dos.verify());
    dos.setVerify(true);
    dos.setCtrlBreak(false);
    QVERIFY(!dos.ctrlBreak());
    QVERIFY(dos.verify());
}

QTEST_GUILESS_MAIN(TestLinuxDosServices)
#include "tst_linuxdosservices.moc"
