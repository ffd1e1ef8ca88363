/*
 * Checks volumeSerialOf, which turns a file system type and its UUID text into a 32-bit volume
 * serial, with one row per kind of UUID.
 */
#include "platform/linux/mediaidprobe.h"

#include <QTest>

class TestMediaIdProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void volumeSerial_data();
    void volumeSerial();
};

void TestMediaIdProbe::volumeSerial_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<quint32>("serial");

    // The serial is read as hex digits with the dashes dropped. FAT and exFAT give their eight
    // digits, NTFS the last eight of sixteen, and ext4 the first eight. ISO 9660 gives the date's
    // first eight digits, "ab-c" gives 0xABC, and an empty UUID gives 0.
    QTest::newRow("FAT") << "vfat"
                         << "1234-ABCD" << quint32(0x1234ABCD);
    QTest::newRow("exFAT") << "exfat"
                           << "64C1-9F3E" << quint32(0x64C19F3E);
    QTest::newRow("NTFS low half") << "ntfs"
                                   << "0123456789ABCDEF" << quint32(0x89ABCDEF);
    QTest::newRow("ext4 UUID") << "ext4"
                               << "4e1f7c9a-58b2-4c3e-9d6f-0a1b2c3d4e5f" << quint32(0x4E1F7C9A);
    QTest::newRow("ISO 9660 date") << "iso9660"
                                   << "2021-05-04-10-20-30-00" << quint32(0x20210504);
    QTest::newRow("short UUID") << "xfs"
                                << "ab-c" << quint32(0xABC);
    QTest::newRow("no UUID") << "ext4"
                             << "" << quint32(0);
}

void TestMediaIdProbe::volumeSerial()
{
    QFETCH(QString, type);
    QFETCH(QString, uuid);
    QFETCH(quint32, serial);

    QCOMPARE(volumeSerialOf(type.toStdString(), uuid.toStdString()), serial);
}

QTEST_GUILESS_MAIN(TestMediaIdProbe)
#include "tst_mediaidprobe.moc"
