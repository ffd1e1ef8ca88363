/*
 * LinuxDriveQueries answers DOS drive questions (drive type, device parameters, media id and disk
 * space) from a Linux root folder. FixtureTree builds that folder with a mount table, sysfs block
 * devices and, optionally, udev data and a libblkid cache. DriveKind, DriveDetailText,
 * DriveSpaceText and DriveFreePercent turn those answers into kinds and text. GetDriveType,
 * GetDeviceParams and DriveKind take zero-based letters (2 is C), while GetMediaId,
 * DriveDetailText, DriveSpaceText, DiskTotalBytes and DiskFreeBytes take one-based numbers (3 is
 * C). Without a device node, geometry is derived from the size as 255 heads and 63 sectors per
 * track.
 */
#include "fakes/memorysystemfiles.h"
#include "platform/linux/blkidcache.h"
#include "platform/linux/drivefixture.h"
#include "platform/linux/linuxdrivequeries.h"

#include "sysinfo/drivedetail.h"
#include "sysinfo/drivekind.h"
#include "sysinfo/drivespacereport.h"

#include <QTest>

#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The fixture's proc/ and sys/, copied into memory under the same root folder.
std::shared_ptr<MemorySystemFiles> inMemory(const std::filesystem::path &root)
{
    // Copies every folder and file below proc and sys into MemorySystemFiles under the same
    // absolute paths, so a second LinuxDriveQueries over the same root can read them from memory.
    auto files = std::make_shared<MemorySystemFiles>();
    for (const char *top : {"proc", "sys"}) {
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root / top)) {
            if (entry.is_directory()) {
                files->addFolder(entry.path());
                continue;
            }
            // Binary mode keeps each file's bytes exactly as they are on disk.
            std::ifstream in(entry.path(), std::ios::binary);
            files->addFile(entry.path(),
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    return files;
}

// A 1.44 MB FAT12 boot sector with the serial 1234-ABCD and the label "KESTRA".
QByteArray fatImage()
{
    // 2880 sectors of 512 bytes make 1474560 bytes; everything not written below stays zero.
    QByteArray image(1474560, '\0');
    // Writes a 16-bit value low byte first: 512 becomes 0x00 then 0x02.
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
    // An 11-character label padded with spaces, then the 8-character file system type field, make
    // 19 bytes from offset 43.
    image.replace(43, 19, "KESTRA     FAT12   ");
    image[510] = 0x55;
    image[511] = char(0xAA);
    // One reserved sector puts the first FAT at byte 512, and 9 sectors per FAT put the second at
    // 512 + 9 * 512.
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
    void largeDiskKeepsItsSectorCount();
    void noBlockDeviceHasNoParams();
    void rootWithoutBlockDevice_data();
    void rootWithoutBlockDevice();
    void cdRomsAndDrivesWithoutMedium();
    void floppyFormats_data();
    void floppyFormats();
    void emptyFloppyDriveIsAFloppy();
    void floppyOnlyOnAAndB_data();
    void floppyOnlyOnAAndB();
    void mediaIdOfVolume();
    void mediaIdPublishedToEveryUser();
    void diskSpaceUnderRootFolder();
    void volumeAwayReadsNotFound_data();
    void volumeAwayReadsNotFound();
    void sameAnswersFromFilesInMemory_data();
    void sameAnswersFromFilesInMemory();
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
    // Geometry from the size: 1000000000 / (255 * 63) = 62247 cylinders.
    QCOMPARE(int(root.cylinders), 1000000000 / (255 * 63));
    QCOMPARE(int(root.heads), 255);
    QCOMPARE(int(root.sectorsPerTrack), 63);
    // A sector count above 65535 goes to largeTotalSectors and leaves smallTotalSectors at 0.
    QCOMPARE(int(root.smallTotalSectors), 0);
    QCOMPARE(root.largeTotalSectors, 1000000000u);

    TDeviceParams home;
    QVERIFY(queries.GetDeviceParams(4, home));
    // 1998951424 / 16065 is about 124428 cylinders, so the count is clamped to 65535 while the
    // sector total stays exact.
    QCOMPARE(int(home.cylinders), 65535);
    QCOMPARE(home.largeTotalSectors, 1998951424u);

    TDeviceParams stick;
    QVERIFY(queries.GetDeviceParams(7, stick));
    QCOMPARE(int(stick.deviceType), 5);
    QCOMPARE(int(stick.cylinders), 1);
    // 30000 sectors fit the 16-bit field, so the small count is used and the large one is 0; 30000
    // / 16065 gives 1 cylinder.
    QCOMPARE(int(stick.smallTotalSectors), 30000);
    QCOMPARE(stick.largeTotalSectors, 0u);
}

void TestLinuxDriveQueries::largeDiskKeepsItsSectorCount()
{
    FixtureTree tree;
    tree.mountTable(
        QByteArray(RootOnFirstPartition) + "23 22 8:17 / /srv/data rw - xfs /dev/sdb1 rw\n");
    tree.rootDisk();
    // D's sector count is the partition's size, not the disk's. That size exceeds 32 bits, and
    // largeTotalSectors keeps it whole.
    tree.disk("sdb", "8:16", 7814037168, false);
    tree.partition("sdb", "sdb1", "8:17", 7814035120);
    const LinuxDriveQueries queries(tree.root());

    TDeviceParams params;
    QVERIFY(queries.GetDeviceParams(3, params));
    QCOMPARE(int(params.smallTotalSectors), 0);
    QCOMPARE(params.largeTotalSectors, quint64(7814035120));
    QCOMPARE(int(params.cylinders), 65535);
    // One-based 4 is D. Without a media id the text reads Serial No is 0.
    QCOMPARE(QString::fromStdString(DriveDetailText(queries, 4)),
        "Cyls=65535 Heads=255 sec/trk=63 total sectors=7814035120 Serial No is 0");
}

void TestLinuxDriveQueries::noBlockDeviceHasNoParams()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());

    // RAM disks on /tmp and /dev/shm, the NFS share, no drive on K and A.
    for (const int index : {5, 6, 9, 10, 0}) {
        TDeviceParams params;
        // A failed call leaves params untouched, as the preserved 77 shows.
        params.cylinders = 77;
        QVERIFY2(!queries.GetDeviceParams(index, params), QByteArray::number(index));
        QCOMPARE(int(params.cylinders), 77);
    }
}

void TestLinuxDriveQueries::rootWithoutBlockDevice_data()
{
    QTest::addColumn<QByteArray>("fileSystem");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("kind");

    // Each row mounts the root from a source with no sysfs block device. Disk file systems read as
    // fixed and take their parameters from the volume's own size, while tmpfs, ramfs and rootfs
    // read as RAM disks.
    QTest::newRow("container's overlay")
        << QByteArray("overlay") << QByteArray("overlay") << int(dkFixed);
    QTest::newRow("ZFS dataset") << QByteArray("zfs") << QByteArray("rpool/ROOT/debian")
                                 << int(dkFixed);
    QTest::newRow("btrfs on a device not listed")
        << QByteArray("btrfs") << QByteArray("/dev/mapper/gone") << int(dkFixed);
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << QByteArray("none") << int(dkRamDisk);
    QTest::newRow("ramfs") << QByteArray("ramfs") << QByteArray("none") << int(dkRamDisk);
    QTest::newRow("the kernel's first root")
        << QByteArray("rootfs") << QByteArray("rootfs") << int(dkRamDisk);
}

void TestLinuxDriveQueries::rootWithoutBlockDevice()
{
    QFETCH(QByteArray, fileSystem);
    QFETCH(QByteArray, source);
    QFETCH(int, kind);

    FixtureTree tree;
    tree.mountTable("1 0 0:120 / / rw,relatime - " + fileSystem + " " + source + " rw\n");
    // vda's number 254:0 differs from the root's 0:120, so it must not be taken as the root's
    // device.
    tree.disk("vda", "254:0", 536870912, false);
    const LinuxDriveQueries queries(tree.root());

    // GetDriveType says Fixed even for the RAM disks; only DriveKind tells them apart.
    QCOMPARE(queries.GetDriveType(2), DriveType::Fixed);
    QCOMPARE(int(DriveKind(queries, 2)), kind);
    TDeviceParams params;
    QCOMPARE(queries.GetDeviceParams(2, params), kind == dkFixed);
    std::uint8_t drive = 3;
    const std::string report = DriveSpaceText(queries, drive, SpaceUnitMegabytes);
    QCOMPARE(report.ends_with(" is a Ramdisk "), kind == dkRamDisk);
    if (kind != dkFixed) {
        // A drive without parameters gives a detail text of a single space.
        QCOMPARE(DriveDetailText(queries, 3), std::string(" "));
        return;
    }
    // The fixture's root lies on this machine's disk: its size is the volume's.
    const quint64 sectors = quint64(queries.DiskTotalBytes(3)) / 512;
    QVERIFY(sectors > 0);
    QCOMPARE(int(params.deviceType), 5);
    QCOMPARE(params.smallTotalSectors + params.largeTotalSectors, sectors);
    QCOMPARE(QString::fromStdString(DriveDetailText(queries, 3)),
        QStringLiteral("Cyls=%1 Heads=255 sec/trk=63 total sectors=%2 Serial No is 0")
            .arg(std::min<quint64>(sectors / (255 * 63), 65535))
            .arg(sectors));
}

void TestLinuxDriveQueries::cdRomsAndDrivesWithoutMedium()
{
    FixtureTree tree;
    tree.mountTable(QByteArray(RootOnFirstPartition)
        + "30 22 8:33 / /media/alice/ISO ro - iso9660 /dev/sdc1 ro\n"
          "31 22 8:16 / /media/alice/CARD rw - vfat /dev/sdb rw\n"
          "32 22 11:0 / /media/alice/DVD ro - udf /dev/sr0 ro\n");
    tree.rootDisk();
    tree.disk("sdb", "8:16", 0, true); // the card was pulled out
    // The ISO is on a partition of a removable stick, yet its iso9660 file system makes D a
    // CD-ROM.
    tree.disk("sdc", "8:32", 4000000, true);
    tree.partition("sdc", "sdc1", "8:33", 3999000);
    tree.disk("sr0", "11:0", 1331200, true);
    // sr1 has no medium and no mount, but it still takes a letter as an optical drive. Nothing
    // follows it, so H reads invalid.
    tree.disk("sr1", "11:1", 0, true);
    const LinuxDriveQueries queries(tree.root());

    // D: an image of a disc on a stick, E: the card, F: the DVD, G: the empty drive.
    const QList<int> kinds = {dkCdRom, dkRemovable, dkCdRom, dkCdRom};
    for (int index = 3; index <= 6; ++index) {
        TDeviceParams params;
        // None of these has device parameters, and each detail text is a single space.
        QVERIFY2(!queries.GetDeviceParams(index, params), QByteArray::number(index));
        QCOMPARE(int(DriveKind(queries, index)), kinds[index - 3]);
        QCOMPARE(DriveDetailText(queries, index + 1), std::string(" "));
    }
    QCOMPARE(int(DriveKind(queries, 7)), int(dkInvalid));
}

void TestLinuxDriveQueries::floppyFormats_data()
{
    QTest::addColumn<qint64>("sectors");
    QTest::addColumn<QByteArray>("cmos"); // empty: no such file
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("cylinders");
    QTest::addColumn<int>("sectorsPerTrack");
    QTest::addColumn<int>("totalSectors");

    // With a medium, the format follows the sector count and cmos is ignored: 720 sectors with
    // cmos 4 is the 360 KB format, and 1440 sectors with the same cmos is the 720 KB one.
    QTest::newRow("360 KB disk") << qint64(720) << QByteArray("4") << 0 << 40 << 9 << 720;
    QTest::newRow("1.2 MB disk") << qint64(2400) << QByteArray() << 1 << 80 << 15 << 2400;
    QTest::newRow("720 KB disk") << qint64(1440) << QByteArray("4") << 2 << 80 << 9 << 1440;
    QTest::newRow("1.44 MB disk") << qint64(2880) << QByteArray() << 7 << 80 << 18 << 2880;
    QTest::newRow("2.88 MB disk") << qint64(5760) << QByteArray() << 9 << 80 << 36 << 5760;
    // With no medium (8 or 0 sectors), the format comes from the cmos file; without that file it
    // falls back to 1.44 MB.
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
    // Only fd1 is made, so B is a floppy and A has no drive.
    tree.disk("fd1", "2:1", sectors, true);
    if (!cmos.isEmpty())
        tree.write("sys/block/fd1/device/cmos", cmos + "\n");
    const LinuxDriveQueries queries(tree.root());

    QCOMPARE(queries.GetDriveType(0), DriveType::NoDrive);
    TDeviceParams params;
    QVERIFY(queries.GetDeviceParams(1, params));
    QCOMPARE(int(params.deviceType), deviceType);
    QCOMPARE(int(params.cylinders), cylinders);
    // Every row expects two heads and only the small sector count.
    QCOMPARE(int(params.heads), 2);
    QCOMPARE(int(params.sectorsPerTrack), sectorsPerTrack);
    QCOMPARE(int(params.smallTotalSectors), totalSectors);
    QCOMPARE(params.largeTotalSectors, 0u);
}

void TestLinuxDriveQueries::emptyFloppyDriveIsAFloppy()
{
    FixtureTree tree;
    tree.mountTable(FloppyMountTable);
    // A zero-size floppy with a cmos file is still a floppy. Its space report reads Not found,
    // while its detail text gives the drive's full format.
    tree.disk("fd0", "2:0", 0, true);
    tree.write("sys/block/fd0/device/cmos", "4\n");
    const LinuxDriveQueries queries(tree.root());

    QCOMPARE(int(DriveKind(queries, 0)), int(dkFloppy));
    std::uint8_t drive = 1;
    QCOMPARE(DriveSpaceText(queries, drive, SpaceUnitKilobytes),
        std::string("Not found Drive A is a Floppy disk "));
    QCOMPARE(DriveDetailText(queries, 1),
        std::string("Cyls=80 Heads=2 sec/trk=18 total sectors=2880 Serial No is 0"));
}

void TestLinuxDriveQueries::floppyOnlyOnAAndB_data()
{
    QTest::addColumn<QByteArray>("rootMount");
    QTest::addColumn<QString>("floppyName");
    QTest::addColumn<QByteArray>("floppyNumber");

    // In each row the root's device is a floppy: by the number 2:0, by the /dev/fd1 name although
    // its number is 0:30, or by sharing the number 8:1.
    QTest::newRow("root on a disk in A, by number")
        << QByteArray("1 0 2:0 / / rw - vfat /dev/fd0 rw\n") << "fd0" << QByteArray("2:0");
    QTest::newRow("root on a disk in B, by name")
        << QByteArray("1 0 0:30 / / rw - vfat /dev/fd1 rw\n") << "fd1" << QByteArray("2:1");
    // A floppy drive whose device number is that of the root's partition.
    QTest::newRow("floppy drive with the root's number")
        << QByteArray(RootOnFirstPartition) << "fd0" << QByteArray("8:1");
}

void TestLinuxDriveQueries::floppyOnlyOnAAndB()
{
    QFETCH(QByteArray, rootMount);
    QFETCH(QString, floppyName);
    QFETCH(QByteArray, floppyNumber);

    FixtureTree tree;
    tree.mountTable(rootMount);
    tree.disk(floppyName, floppyNumber, 2880, true);
    const LinuxDriveQueries queries(tree.root());

    const int floppyIndex = floppyName == "fd0" ? 0 : 1;
    QCOMPARE(int(DriveKind(queries, floppyIndex)), int(dkFloppy));
    QCOMPARE(DriveDetailText(queries, floppyIndex + 1),
        std::string("Cyls=80 Heads=2 sec/trk=18 total sectors=2880 Serial No is 0"));

    // C is the root, which is no floppy drive: its parameters and its kind say the same.
    TDeviceParams params;
    // The same device seen as C is no floppy: it has type 5 and kind removable, and 2880 / 16065
    // gives 0 cylinders.
    QVERIFY(queries.GetDeviceParams(2, params));
    QCOMPARE(int(params.deviceType), 5);
    QCOMPARE(int(DriveKind(queries, 2)), int(dkRemovable));
    QCOMPARE(DriveDetailText(queries, 3),
        std::string("Cyls=0 Heads=255 sec/trk=63 total sectors=2880 Serial No is 0"));
}

void TestLinuxDriveQueries::mediaIdOfVolume()
{
    FixtureTree tree;
    tree.desktop();
    // The stick's partition node holds the FAT image, so H (one-based 8) is read from the device
    // itself.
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
        // A failed read still clears serial and label, replacing the 99 and OLD set above.
        QVERIFY(!queries.GetMediaId(driveNumber, info));
        QCOMPARE(info.volumeSerial, 0u);
        QCOMPARE(info.volumeLabel, std::string());
    }
}

void TestLinuxDriveQueries::mediaIdPublishedToEveryUser()
{
    FixtureTree tree;
    tree.desktop();
    // Devices that hold nothing to probe: only what udev and libblkid's cache published.
    tree.publishUdev("259:2",
        {{"ID_FS_UUID", "4e1f7c9a-58b2-4c3e-9d6f-0a1b2c3d4e5f"}, {"ID_FS_TYPE", "ext4"},
            {"ID_FS_LABEL", "Debian_root"}, {"ID_FS_LABEL_ENC", "Debian\\x20root"}});
    // udev knows the stick's partition table but not its file system: the device is probed.
    tree.publishUdev("8:1", {{"ID_PART_ENTRY_NUMBER", "1"}});
    tree.makeFolder("dev");
    tree.write("dev/sda1", fatImage());
    // The home partition is in libblkid's cache only. Root reads an entry without probing only
    // while it is under two seconds old, so it is written last and read first.
    const QString homeDevice = QString::fromStdString((tree.root() / "dev/nvme0n1p3").string());
    makeDeviceStandIn(homeDevice);
    tree.write("run/blkid/blkid.tab",
        blkidCacheLine(homeDevice,
            "LABEL=\"home\" UUID=\"0a1b2c3d-0000-4000-8000-000000000001\" TYPE=\"ext4\""));
    // Passing tree.udev() lets the queries read the published udev data.
    const LinuxDriveQueries queries(tree.root(), tree.udev());

    TMediaId home;
    QVERIFY(queries.GetMediaId(5, home));
    // The serial is the first eight hex digits of the UUID: 0a1b2c3d gives 0x0A1B2C3D.
    QCOMPARE(home.volumeSerial, 0x0A1B2C3Du);
    QCOMPARE(home.volumeLabel, std::string("home"));

    TMediaId root;
    QVERIFY(queries.GetMediaId(3, root));
    QCOMPARE(root.volumeSerial, 0x4E1F7C9Au);
    // The encoded label wins over the plain one, with its \x20 read as a space.
    QCOMPARE(root.volumeLabel, std::string("Debian root"));
    QCOMPARE(root.fileSystemType, std::string("ext4"));
    // The detail text prints the serial as a signed 32-bit number.
    QCOMPARE(QString::fromStdString(DriveDetailText(queries, 3)),
        QStringLiteral("Cyls=62247 Heads=255 sec/trk=63 total sectors=1000000000 Serial No is %1")
            .arg(std::int32_t(0x4E1F7C9A)));

    TMediaId stick;
    QVERIFY(queries.GetMediaId(8, stick));
    QCOMPARE(stick.volumeSerial, 0x1234ABCDu);

    // The EFI partition is in neither.
    TMediaId efi;
    QVERIFY(!queries.GetMediaId(4, efi));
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
    // A mount folder that does not exist, letter K with no drive, and drive number 0 all read -1.
    QCOMPARE(queries.DiskTotalBytes(4), -1);
    QCOMPARE(queries.DiskFreeBytes(4), -1);
    QCOMPARE(queries.DiskFreeBytes(11), -1);
    QCOMPARE(queries.DiskFreeBytes(0), -1);
}

void TestLinuxDriveQueries::volumeAwayReadsNotFound_data()
{
    QTest::addColumn<QByteArray>("mountPoint"); // as the mount table writes it
    QTest::addColumn<int>("driveNumber");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("report");

    QTest::newRow("a partition of the fixed disk")
        << QByteArray("/home") << 5 << int(dkRemovable) << "Not found Drive E";
    QTest::newRow("a stick") << QByteArray("/media/alice/MY\\040STICK") << 8 << int(dkRemovable)
                             << "Not found Drive H";
    // RAM disks and discs name their kind in the report; disks and shares add nothing after the
    // letter.
    QTest::newRow("a RAM disk") << QByteArray("/tmp") << 6 << int(dkRamDisk)
                                << "Not found Drive F is a Ramdisk ";
    QTest::newRow("a share") << QByteArray("/mnt/nas") << 7 << int(dkNetwork)
                             << "Not found Drive G";
    QTest::newRow("a disc") << QByteArray("/media/alice/DISC") << 9 << int(dkCdRom)
                            << "Not found Drive I is a CD-ROM";
    QTest::newRow("the last letter's")
        << QByteArray("/dev/shm") << 10 << int(dkRamDisk) << "Not found Drive J is a Ramdisk ";
}

// A letter whose volume went away reads as its drive with the disk taken out, of the kind it was.
void TestLinuxDriveQueries::volumeAwayReadsNotFound()
{
    QFETCH(QByteArray, mountPoint);
    QFETCH(int, driveNumber);
    QFETCH(int, kind);
    QFETCH(QString, report);

    FixtureTree tree;
    tree.desktop();
    // The folder is made with the real space, where the mount table writes \040.
    tree.makeFolder(QString::fromUtf8(mountPoint.mid(1)).replace("\\040", " "));
    // The ids are published so the volumes have something to read before they go.
    tree.publishUdev("259:3", {{"ID_FS_UUID", "4e1f7c9a-58b2-4c3e-9d6f-0a1b2c3d4e5f"}});
    tree.publishUdev("8:1", {{"ID_FS_UUID", "1234-ABCD"}});
    const LinuxDriveQueries queries(tree.root(), tree.udev());
    std::uint8_t drive = std::uint8_t(driveNumber);
    QVERIFY(!DriveSpaceText(queries, drive, SpaceUnitMegabytes).starts_with("Not found"));

    // The queries object built above sees the rewritten table, so the mount table is read anew on
    // each query.
    tree.mountTable(withoutMount(DesktopMountTable, mountPoint));
    QCOMPARE(int(DriveKind(queries, driveNumber - 1)), kind);
    QCOMPARE(QString::fromStdString(DriveSpaceText(queries, drive, SpaceUnitMegabytes)), report);
    // A volume that has gone reports no free space.
    QCOMPARE(DriveFreePercent(queries, drive), 0.0L);
    // Nothing is read of the device that held it, where another volume may come meanwhile.
    TMediaId info;
    QVERIFY(!queries.GetMediaId(driveNumber, info));
    QCOMPARE(DriveDetailText(queries, driveNumber), std::string(" "));
}

void TestLinuxDriveQueries::sameAnswersFromFilesInMemory_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("desktop") << 0;
    QTest::newRow("floppy drives and CD-ROM drives") << 1;
    QTest::newRow("device mapper, disk without a medium") << 2;
}

// Files held in memory answer as the same files on the disk do, to every query on every letter.
void TestLinuxDriveQueries::sameAnswersFromFilesInMemory()
{
    QFETCH(int, layout);
    FixtureTree tree;
    if (layout == 0) {
        tree.desktop();
    } else if (layout == 1) {
        tree.mountTable(FloppyMountTable);
        tree.rootDisk();
        tree.disk("fd0", "2:0", 0, true);
        tree.write("sys/block/fd0/device/cmos", "6\n");
        tree.disk("fd1", "2:1", 2400, true);
        tree.disk("sr1", "11:1", 0, true);
        tree.disk("sr0", "11:0", 0, true);
    } else {
        tree.mountTable(QByteArray(RootOnFirstPartition)
            + "23 22 0:41 / /home rw - ext4 /dev/mapper/vg-home rw\n"
              "24 22 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
              "25 22 8:33 / /media/gone rw - vfat /dev/sdc1 rw\n");
        tree.rootDisk();
        tree.disk("dm-0", "253:0", 4000000, false);
        // dm-0's number 253:0 differs from the mount's 0:41; its dm/name matches the source
        // /dev/mapper/vg-home.
        tree.write("sys/block/dm-0/dm/name", "vg-home\n");
        tree.disk("sdb", "8:16", 60000, true);
        tree.partition("sdb", "sdb1", "8:17", 30000);
        // A card reader whose card is gone: its partition is left over.
        tree.disk("sdc", "8:32", 0, true);
        tree.partition("sdc", "sdc1", "8:33", 30000);
    }
    const LinuxDriveQueries onDisk(tree.root(), tree.udev());
    // The in-memory files sit at the same paths as on disk and both objects share the udev data,
    // so only the source of the file reads differs.
    const LinuxDriveQueries inMemoryQueries(tree.root(), inMemory(tree.root()), tree.udev());

    int drives = 0;
    // Every letter from A to Z is asked; DriveDetailText takes the one-based index + 1.
    for (int index = 0; index < 26; ++index) {
        const QByteArray letter(1, char('A' + index));
        const DriveType type = onDisk.GetDriveType(index);
        drives += type != DriveType::NoDrive;
        QVERIFY2(inMemoryQueries.GetDriveType(index) == type, letter);
        QCOMPARE(inMemoryQueries.IsCdRomDrive(index), onDisk.IsCdRomDrive(index));
        TDeviceParams fromDisk;
        TDeviceParams fromMemory;
        QCOMPARE(inMemoryQueries.GetDeviceParams(index, fromMemory),
            onDisk.GetDeviceParams(index, fromDisk));
        QCOMPARE(DriveDetailText(inMemoryQueries, index + 1), DriveDetailText(onDisk, index + 1));
        QCOMPARE(int(DriveKind(inMemoryQueries, index)), int(DriveKind(onDisk, index)));
    }
    // Each layout must have at least three drives, so the comparison covers real drives and not
    // only empty letters.
    QVERIFY(drives >= 3);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI; the .moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_GUILESS_MAIN(TestLinuxDriveQueries)
#include "tst_linuxdrivequeries.moc"
