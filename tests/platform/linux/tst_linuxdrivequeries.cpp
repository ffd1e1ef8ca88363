#include "platform/linux/drivefixture.h"
#include "platform/linux/linuxdrivequeries.h"

#include <QTest>

namespace {

// A 1.44 MB FAT12 boot sector with the serial 1234-ABCD and the label "KESTRA".
QByteArray fatImage()
{
    QByteArray image(1474560, '\0');
    const auto put16 = [&](int offset, int value) {
        image[offset] = char(value & 0xFF);
        image[offset + 1] = char(value >> 8);
    };
    image.replace(0, 11, "\xEB\x3C\x90MSDOS5.0");
    put16(11, 512); // bytes per sector
    image[13] = 1; // sectors per cluster
    put16(14, 1); // reserved sectors
    image[16] = 2; // FATs
    put16(17, 224); // root entries
    put16(19, 2880); // total sectors
    image[21] = char(0xF0); // media
    put16(22, 9); // sectors per FAT
    put16(24, 18); // sectors per track
    put16(26, 2); // heads
    image[38] = 0x29; // extended boot signature
    image.replace(39, 4, QByteArray("\xCD\xAB\x34\x12", 4));
    image.replace(43, 19, "KESTRA     FAT12   ");
    image[510] = 0x55;
    image[511] = char(0xAA);
    for (const int fat : {512, 512 + 9 * 512})
        image.replace(fat, 3, "\xF0\xFF\xFF");
    return image;
}

} // namespace

class TestLinuxDriveQueries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopDeviceParams();
    void noBlockDeviceHasNoParams();
    void floppyFormats_data();
    void floppyFormats();
    void mediaIdOfVolume();
    void diskSpaceUnderRootFolder();
};

void TestLinuxDriveQueries::desktopDeviceParams()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());

    // No device nodes in the fixture, so the geometry comes from the size.
    TDeviceParams root;
    QVERIFY(queries.GetDeviceParams(2, root));
    QCOMPARE(int(root.deviceType), 5);
    QCOMPARE(int(root.cylinders), 1000000000 / (255 * 63));
    QCOMPARE(int(root.heads), 255);
    QCOMPARE(int(root.sectorsPerTrack), 63);
    QCOMPARE(int(root.smallTotalSectors), 0);
    QCOMPARE(root.largeTotalSectors, 1000000000u);

    TDeviceParams home;
    QVERIFY(queries.GetDeviceParams(4, home));
    QCOMPARE(int(home.cylinders), 65535);
    QCOMPARE(home.largeTotalSectors, 1998951424u);

    TDeviceParams stick;
    QVERIFY(queries.GetDeviceParams(7, stick));
    QCOMPARE(int(stick.deviceType), 5);
    QCOMPARE(int(stick.cylinders), 1);
    QCOMPARE(int(stick.smallTotalSectors), 30000);
    QCOMPARE(stick.largeTotalSectors, 0u);
}

void TestLinuxDriveQueries::noBlockDeviceHasNoParams()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());

    for (const int index : {5, 6, 9, 10, 0}) {
        TDeviceParams params;
        params.cylinders = 77;
        QVERIFY2(!queries.GetDeviceParams(index, params), QByteArray::number(index));
        QCOMPARE(int(params.cylinders), 77);
    }
}

void TestLinuxDriveQueries::floppyFormats_data()
{
    QTest::addColumn<qint64>("sectors");
    QTest::addColumn<QByteArray>("cmos"); // empty: no such file
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("cylinders");
    QTest::addColumn<int>("sectorsPerTrack");
    QTest::addColumn<int>("totalSectors");

    QTest::newRow("360 KB disk") << qint64(720) << QByteArray("4") << 0 << 40 << 9 << 720;
    QTest::newRow("1.2 MB disk") << qint64(2400) << QByteArray() << 1 << 80 << 15 << 2400;
    QTest::newRow("720 KB disk") << qint64(1440) << QByteArray("4") << 2 << 80 << 9 << 1440;
    QTest::newRow("1.44 MB disk") << qint64(2880) << QByteArray() << 7 << 80 << 18 << 2880;
    QTest::newRow("2.88 MB disk") << qint64(5760) << QByteArray() << 9 << 80 << 36 << 5760;
    QTest::newRow("empty 5.25-inch 1.2 MB drive")
        << qint64(8) << QByteArray("2") << 1 << 80 << 15 << 2400;
    QTest::newRow("empty 2.88 MB drive") << qint64(0) << QByteArray("6") << 9 << 80 << 36 << 5760;
    QTest::newRow("empty drive of unknown type")
        << qint64(8) << QByteArray() << 7 << 80 << 18 << 2880;
}

void TestLinuxDriveQueries::floppyFormats()
{
    QFETCH(qint64, sectors);
    QFETCH(QByteArray, cmos);
    QFETCH(int, deviceType);
    QFETCH(int, cylinders);
    QFETCH(int, sectorsPerTrack);
    QFETCH(int, totalSectors);

    FixtureTree tree;
    tree.mountTable(FloppyMountTable);
    tree.disk("fd1", "2:1", sectors, true);
    if (!cmos.isEmpty())
        tree.write("sys/block/fd1/device/cmos", cmos + "\n");
    const LinuxDriveQueries queries(tree.root());

    QCOMPARE(queries.GetDriveType(0), DriveType::NoDrive);
    TDeviceParams params;
    QVERIFY(queries.GetDeviceParams(1, params));
    QCOMPARE(int(params.deviceType), deviceType);
    QCOMPARE(int(params.cylinders), cylinders);
    QCOMPARE(int(params.heads), 2);
    QCOMPARE(int(params.sectorsPerTrack), sectorsPerTrack);
    QCOMPARE(int(params.smallTotalSectors), totalSectors);
    QCOMPARE(params.largeTotalSectors, 0u);
}

void TestLinuxDriveQueries::mediaIdOfVolume()
{
    FixtureTree tree;
    tree.desktop();
    tree.write("dev/sda1", fatImage());
    const LinuxDriveQueries queries(tree.root());

    TMediaId stick;
    QVERIFY(queries.GetMediaId(8, stick));
    QCOMPARE(stick.volumeSerial, 0x1234ABCDu);
    QCOMPARE(stick.volumeLabel, std::string("KESTRA"));
    QCOMPARE(stick.fileSystemType, std::string("vfat"));

    // No device node for the root partition in the fixture, and none at all for a RAM disk.
    for (const int driveNumber : {3, 6, 1}) {
        TMediaId info;
        info.volumeSerial = 99;
        info.volumeLabel = "OLD";
        QVERIFY(!queries.GetMediaId(driveNumber, info));
        QCOMPARE(info.volumeSerial, 0u);
        QCOMPARE(info.volumeLabel, std::string());
    }
}

void TestLinuxDriveQueries::diskSpaceUnderRootFolder()
{
    FixtureTree tree;
    tree.desktop();
    tree.makeFolder("home");
    const LinuxDriveQueries queries(tree.root());

    // /home exists below the fixture's root, /boot/efi does not.
    QVERIFY(queries.DiskTotalBytes(5) > 0);
    QVERIFY(queries.DiskFreeBytes(5) >= 0);
    QVERIFY(queries.DiskFreeBytes(5) <= queries.DiskTotalBytes(5));
    QCOMPARE(queries.DiskTotalBytes(4), -1);
    QCOMPARE(queries.DiskFreeBytes(4), -1);
    QCOMPARE(queries.DiskFreeBytes(11), -1);
    QCOMPARE(queries.DiskFreeBytes(0), -1);
}

QTEST_GUILESS_MAIN(TestLinuxDriveQueries)
#include "tst_linuxdrivequeries.moc"
