#include "sessionend.h"

#include "formfixture.h"

#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// What the program writes to standard error meanwhile.
class StandardErrorCapture
{
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file.open();
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }

    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// The ends the desktop gives the program: each saves the settings once and lets it end, even
// when the save fails.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminationSignalSavesAndEnds_data();
    void terminationSignalSavesAndEnds();
    void quitFromTheWindowSystemIsNotRefused();
    void userCloseStillWaitsForTheSave();
    void closeSavesOnce();
};

void TestSessionEnd::terminationSignalSavesAndEnds_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    QTest::newRow("saved") << true << 0 << QByteArray();
    QTest::newRow("save fails") << false << 1
                                << QByteArray("Kestra v1.1: Unable to write to Kestra.ini.\n");
}

void TestSessionEnd::terminationSignalSavesAndEnds()
{
    QFETCH(bool, writable);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    if (!writable)
        QVERIFY(QDir().mkpath(fixture.settingsFile()));
    const SessionEnd sessionEnd(form);
    StandardErrorCapture standardError;
    std::raise(SIGTERM);
    QCOMPARE(QCoreApplication::exec(), exitCode);
    QCOMPARE(standardError.text(), error);
    QCOMPARE(form.endingSaveFailed(), !writable);
    QVERIFY(fixture.errorBoxes.isEmpty());
    if (writable)
        QCOMPARE(fixture.settings().readInteger("Cal", "Width", -1), 249);
}

void TestSessionEnd::quitFromTheWindowSystemIsNotRefused()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    const SessionEnd sessionEnd(form);
    StandardErrorCapture standardError;
    // What the session manager's Die or the platform's quit request sends.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!form.isVisible());
    QCOMPARE(standardError.text(), QByteArray("Kestra v1.1: Unable to write to Kestra.ini.\n"));
    QVERIFY(fixture.errorBoxes.isEmpty());
    // Closing again does not try again.
    QVERIFY(form.close());
}

void TestSessionEnd::userCloseStillWaitsForTheSave()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    QVERIFY(QDir().mkpath(fixture.settingsFile()));
    const SessionEnd sessionEnd(form);
    QVERIFY(!form.close());
    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Unable to write to Kestra.ini.")});
}

// Closing the last window quits the application: the settings the close saved are not saved a
// second time.
void TestSessionEnd::closeSavesOnce()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    const SessionEnd sessionEnd(form);
    QVERIFY(form.close());
    QVERIFY(QFile::remove(fixture.settingsFile()));
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QVERIFY(!QFile::exists(fixture.settingsFile()));
    QVERIFY(!form.endingSaveFailed());
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
