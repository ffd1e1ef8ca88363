/*
 * Checks how mounted Linux volumes and block devices are turned into drive letters A to Z and
 * per-drive answers, using a temporary root folder that holds a written proc/self/mountinfo and
 * sys/block tree in place of the live system. Each test fills a FixtureTree, builds
 * LinuxDriveLetters and LinuxDriveQueries on its root, and compares their answers with fixed
 * values. mountedVolume, mountedVolumes, GetMediaId, DiskFreeBytes and DiskTotalBytes take a drive
 * number where 1 is A, while GetDriveType, IsCdRomDrive and GetDeviceParams take a zero-based
 * index where 0 is A. volumeSerialOf is checked on its own, with no fixture.
 */
#include "platform/linux/linuxdriveletters.h"
#include "platform/linux/linuxdrivequeries.h"
#include "platform/linux/mediaidprobe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A desktop: root and /home on an NVMe disk with an EFI partition, a USB stick and a CD under
// /media, an NFS share, RAM disks on /tmp and /dev/shm (mounted twice, the first one covered),
// a bind mount of /home's partition, snap loops and the usual pseudo file systems.
const char DesktopMountTable[] = R"(22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw
23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw
24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw
25 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw,nsdelegate
26 22 0:5 / /dev rw,nosuid shared:8 - devtmpfs udev rw,size=8000000k,mode=755
27 22 0:25 / /run rw,nosuid,noexec shared:5 - tmpfs tmpfs rw,size=1600000k,mode=755
38 26 0:23 / /dev/shm rw,nosuid,nodev shared:9 - tmpfs tmpfs rw
28 22 259:1 / /boot/efi rw,relatime shared:30 - vfat /dev/nvme0n1p1 rw,fmask=0077
29 22 259:3 / /home rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw
30 22 7:0 / /snap/core22/1122 ro,nodev,relatime shared:32 - squashfs /dev/loop0 ro
31 22 7:1 / /snap/firefox/3836 ro,nodev,relatime shared:33 - squashfs /dev/loop1 ro
32 22 0:40 / /tmp rw,nosuid,nodev shared:34 - tmpfs tmpfs rw
33 22 259:3 /alice/shared /srv/shared rw,relatime shared:31 - ext4 /dev/nvme0n1p3 rw
34 22 0:45 / /mnt/nas rw,relatime shared:40 - nfs4 nas.local:/export rw,vers=4.2
35 27 0:50 / /run/user/1000 rw,nosuid,nodev shared:50 - tmpfs tmpfs rw,mode=700
36 35 0:51 / /run/user/1000/doc rw,nosuid,nodev shared:51 - fuse.portal portal rw
37 22 8:1 / /media/alice/MY\040STICK rw,nosuid,nodev shared:60 - vfat /dev/sda1 rw
39 22 11:0 / /media/alice/DISC ro,nosuid,nodev shared:61 - iso9660 /dev/sr0 ro
40 26 0:60 / /dev/shm rw,nosuid,nodev shared:70 - tmpfs tmpfs rw
)";

// A container: an overlay root, its own /dev and /dev/shm, and three files of the host's disk.
const char ContainerMountTable[] = R"(600 550 0:120 / / rw,relatime - overlay overlay rw,lowerdir=/l
601 600 0:123 / /proc rw,nosuid,nodev,noexec - proc proc rw
602 600 0:124 / /dev rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755
603 602 0:125 / /dev/pts rw,nosuid,noexec - devpts devpts rw,gid=5,mode=620
604 600 0:126 / /sys ro,nosuid,nodev,noexec - sysfs sysfs ro
605 604 0:30 / /sys/fs/cgroup ro,nosuid,nodev,noexec - cgroup2 cgroup rw
606 602 0:122 / /dev/mqueue rw,nosuid,nodev,noexec - mqueue mqueue rw
607 602 0:127 / /dev/shm rw,nosuid,nodev,noexec - tmpfs shm rw,size=65536k
608 600 254:0 /docker/abc/resolv.conf /etc/resolv.conf rw,relatime - ext4 /dev/vda rw
609 600 254:0 /docker/abc/hostname /etc/hostname rw,relatime - ext4 /dev/vda rw
610 600 254:0 /docker/abc/hosts /etc/hosts rw,relatime - ext4 /dev/vda rw
)";

// A floppy drive without a disk and three CD-ROM drives without discs.
const char FloppyMountTable[] = R"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw
)";

// A root folder with proc/ and sys/ written by the test.
class FixtureTree
{
public:
    // The classes under test read every proc and sys file below this path; the folder and all it
    // holds are removed when the tree is destroyed.
    std::filesystem::path root() const { return m_folder.path().toStdString(); }

    void write(const QString &relativePath, const QByteArray &content)
    {
        // Missing parent folders are created first, so a nested path such as
        // sys/block/sda/sda1/dev can be written in one call.
        const QString path = m_folder.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void makeFolder(const QString &relativePath) { QDir().mkpath(m_folder.filePath(relativePath)); }

    // noMountTable skips this call and writes only the proc folder, so the classes find no table.
    void mountTable(const QByteArray &table) { write("proc/self/mountinfo", table); }

    // Sizes are counted in sectors, and the number uses the same major:minor form as the third
    // column of a mount-table line.
    void disk(const QString &name, const QByteArray &number, qint64 sectors, bool removable)
    {
        const QString folder = "sys/block/" + name + "/";
        write(folder + "dev", number + "\n");
        write(folder + "size", QByteArray::number(sectors) + "\n");
        write(folder + "removable", removable ? "1\n" : "0\n");
    }

    // A partition's folder sits inside its disk's folder and is marked by a partition file holding
    // 1.
    void partition(
        const QString &disk, const QString &name, const QByteArray &number, qint64 sectors)
    {
        const QString folder = "sys/block/" + disk + "/" + name + "/";
        write(folder + "dev", number + "\n");
        write(folder + "size", QByteArray::number(sectors) + "\n");
        write(folder + "partition", "1\n");
    }

    // Numbers mirror DesktopMountTable: 259:1 to 259:3 for the NVMe partitions, 8:1 for the
    // stick's partition, 11:0 for the CD and 7:0 and 7:1 for the snap loops; no device nodes under
    // dev/ are written.
    void desktop()
    {
        mountTable(DesktopMountTable);
        disk("nvme0n1", "259:0", 3000000000, false);
        partition("nvme0n1", "nvme0n1p1", "259:1", 1048576);
        partition("nvme0n1", "nvme0n1p2", "259:2", 1000000000);
        partition("nvme0n1", "nvme0n1p3", "259:3", 1998951424);
        // The stick is marked removable, and desktopLetters expects drive type 2 for its letter H.
        disk("sda", "8:0", 30031872, true);
        partition("sda", "sda1", "8:1", 30000);
        // The CD drive has no partitions; its disk entry alone backs drive I.
        disk("sr0", "11:0", 1331200, true);
        // The loop devices exist, yet desktopLetters expects no letter for the snap mounts on
        // them.
        disk("loop0", "7:0", 150000, false);
        disk("loop1", "7:1", 500000, false);
    }

private:
    QTemporaryDir m_folder;
};

// A 1.44 MB FAT12 boot sector with the serial 1234-ABCD and the label "KESTRA".
QByteArray fatImage()
{
    // 2880 sectors of 512 bytes, the full size that the total-sectors field below claims.
    QByteArray image(1474560, '\0');
    // Stores a 16-bit value low byte first: 512 becomes 0x00 followed by 0x02.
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
    // The four serial bytes start at offset 39, right after the extended boot signature.
    image.replace(39, 4, QByteArray("\xCD\xAB\x34\x12", 4));
    // An 11-byte space-padded label field followed by the 8-byte type field; mediaIdOfVolume
    // expects the padding trimmed off the label.
    image.replace(43, 19, "KESTRA     FAT12   ");
    // Offsets 510 and 511 carry the boot-sector signature.
    image[510] = 0x55;
    image[511] = char(0xAA);
    // The two FATs start after the one reserved sector, at 512, and 9 sectors later, matching the
    // sectors-per-FAT value; each begins with the media byte also written at offset 21.
    for (const int fat : {512, 512 + 9 * 512})
        image.replace(fat, 3, "\xF0\xFF\xFF");
    return image;
}

} // namespace

// QTest runs each private slot in declaration order; a slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestLinuxDrives : public QObject
{
    Q_OBJECT

private slots:
    void desktopLetters_data();
    void desktopLetters();
    void desktopDeviceParams();
    void noBlockDeviceHasNoParams();
    void floppyAndEmptyCdRomDrives();
    void floppyFormats_data();
    void floppyFormats();
    void containerLetters();
    void noMountTable();
    void garbledMountTable();
    void mediaIdOfVolume();
    void volumeSerial_data();
    void volumeSerial();
    void diskSpaceUnderRootFolder();
};

// Rows run A to K and then Z, so the last entry of the 26-letter table is checked too. After C the
// letters follow the mount table's order, skipping the pseudo file systems, /run and its children,
// the portal mount, the snap loops, the bind mount of /home's partition at /srv/shared and the
// covered first /dev/shm; the second /dev/shm, the table's last line, becomes J.
void TestLinuxDrives::desktopLetters_data()
{
    QTest::addColumn<int>("driveNumber");
    QTest::addColumn<QString>("mountPoint"); // empty: no volume
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("fileSystem");
    // Expected types: 0 for no drive, 2 for the removable stick, 3 for local partitions and RAM
    // disks, 4 for the NFS share and the CD.
    QTest::addColumn<int>("driveType");
    QTest::addColumn<bool>("cdRom");

    QTest::newRow("A no floppy") << 1 << ""
                                 << ""
                                 << "" << 0 << false;
    QTest::newRow("B no floppy") << 2 << ""
                                 << ""
                                 << "" << 0 << false;
    QTest::newRow("C root") << 3 << "/"
                            << "/dev/nvme0n1p2"
                            << "ext4" << 3 << false;
    QTest::newRow("D EFI partition") << 4 << "/boot/efi"
                                     << "/dev/nvme0n1p1"
                                     << "vfat" << 3 << false;
    QTest::newRow("E home") << 5 << "/home"
                            << "/dev/nvme0n1p3"
                            << "ext4" << 3 << false;
    // RAM disks and network shares have no /dev source, so their device is expected empty.
    QTest::newRow("F RAM disk on /tmp") << 6 << "/tmp"
                                        << ""
                                        << "tmpfs" << 3 << false;
    QTest::newRow("G NFS share") << 7 << "/mnt/nas"
                                 << ""
                                 << "nfs4" << 4 << false;
    // The mount table writes the space as \040; the letter table must return it as a plain space.
    QTest::newRow("H USB stick") << 8 << "/media/alice/MY STICK"
                                 << "/dev/sda1"
                                 << "vfat" << 2 << false;
    QTest::newRow("I mounted CD") << 9 << "/media/alice/DISC"
                                  << "/dev/sr0"
                                  << "iso9660" << 4 << true;
    QTest::newRow("J shared memory") << 10 << "/dev/shm"
                                     << ""
                                     << "tmpfs" << 3 << false;
    QTest::newRow("K nothing more") << 11 << ""
                                    << ""
                                    << "" << 0 << false;
    QTest::newRow("Z") << 26 << ""
                       << ""
                       << "" << 0 << false;
}

void TestLinuxDrives::desktopLetters()
{
    QFETCH(int, driveNumber);
    QFETCH(QString, mountPoint);
    QFETCH(QString, device);
    QFETCH(QString, fileSystem);
    QFETCH(int, driveType);
    QFETCH(bool, cdRom);

    FixtureTree tree;
    tree.desktop();
    // Both objects read the same fixture root; letters are looked up by the 1-based drive number
    // and queries by the 0-based index.
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    const auto volume = letters.mountedVolume(driveNumber);
    QCOMPARE(volume.has_value(), !mountPoint.isEmpty());
    if (volume) {
        QCOMPARE(QString::fromStdString(volume->mountPoint), mountPoint);
        QCOMPARE(QString::fromStdString(volume->device), device);
        QCOMPARE(QString::fromStdString(volume->fileSystem), fileSystem);
    }
    QCOMPARE(queries.GetDriveType(driveNumber - 1), driveType);
    QCOMPARE(queries.IsCdRomDrive(driveNumber - 1), cdRom);
    // The whole table at once tells the same.
    const auto fromTable = letters.mountedVolumes()[static_cast<std::size_t>(driveNumber - 1)];
    QCOMPARE(fromTable.has_value(), volume.has_value());
    if (fromTable)
        QCOMPARE(fromTable->mountPoint, volume->mountPoint);
}

void TestLinuxDrives::desktopDeviceParams()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());

    // No device nodes in the fixture, so the geometry comes from the size.
    TDeviceParams root;
    QVERIFY(queries.GetDeviceParams(2, root));
    QCOMPARE(int(root.deviceType), 5);
    // 255 heads times 63 sectors per track make 16065 sectors per cylinder, so 1000000000 sectors
    // give 62247 cylinders.
    QCOMPARE(int(root.cylinders), 1000000000 / (255 * 63));
    QCOMPARE(int(root.heads), 255);
    QCOMPARE(int(root.sectorsPerTrack), 63);
    // A total this large goes only to largeTotalSectors, leaving the small field 0; the stick
    // below shows the opposite split.
    QCOMPARE(int(root.smallTotalSectors), 0);
    QCOMPARE(root.largeTotalSectors, 1000000000u);

    TDeviceParams home;
    QVERIFY(queries.GetDeviceParams(4, home));
    // 1998951424 / 16065 gives 124428 cylinders, above 65535, so the count is expected to stop at
    // 65535.
    QCOMPARE(int(home.cylinders), 65535);
    QCOMPARE(home.largeTotalSectors, 1998951424u);

    TDeviceParams stick;
    QVERIFY(queries.GetDeviceParams(7, stick));
    QCOMPARE(int(stick.deviceType), 5);
    // 30000 / 16065 rounds down to 1 cylinder, and this total is expected in smallTotalSectors
    // with largeTotalSectors left 0.
    QCOMPARE(int(stick.cylinders), 1);
    QCOMPARE(int(stick.smallTotalSectors), 30000);
    QCOMPARE(stick.largeTotalSectors, 0u);
}

void TestLinuxDrives::noBlockDeviceHasNoParams()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());

    // Indices 5, 6, 9, 10 and 0 are F (the /tmp RAM disk), G (the NFS share), J (/dev/shm), K (no
    // volume) and A (no floppy); none is backed by a block device.
    for (const int index : {5, 6, 9, 10, 0}) {
        TDeviceParams params;
        // A marker value: a failed call must leave the struct as it was, unlike GetMediaId, which
        // clears its fields on failure.
        params.cylinders = 77;
        QVERIFY2(!queries.GetDeviceParams(index, params), QByteArray::number(index));
        QCOMPARE(int(params.cylinders), 77);
    }
}

void TestLinuxDrives::floppyAndEmptyCdRomDrives()
{
    FixtureTree tree;
    tree.mountTable(FloppyMountTable);
    // 8 sectors match no floppy format, so the cmos value decides; 4 is expected to give device
    // type 7, the same as the 1.44 MB row in floppyFormats.
    tree.disk("fd0", "2:0", 8, true);
    tree.write("sys/block/fd0/device/cmos", "4\n");
    tree.disk("sda", "8:0", 500000000, false);
    tree.partition("sda", "sda1", "8:1", 499000000);
    // Three zero-size CD drives written in the order sr10, sr2, sr0; the test checks only that D,
    // E and F are CD drives, not which drive holds which letter.
    tree.disk("sr10", "11:10", 0, true);
    tree.disk("sr2", "11:2", 0, true);
    tree.disk("sr0", "11:0", 0, true);
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    // A floppy drive yields a letter and device parameters but no mounted volume, so its
    // disk-space queries return -1.
    QVERIFY(!letters.mountedVolume(1));
    QCOMPARE(queries.GetDriveType(0), 2);
    QCOMPARE(queries.DiskFreeBytes(1), -1);
    QCOMPARE(queries.DiskTotalBytes(1), -1);
    TDeviceParams floppy;
    QVERIFY(queries.GetDeviceParams(0, floppy));
    QCOMPARE(int(floppy.deviceType), 7);

    // B is type 0 because only fd0 is present.
    QCOMPARE(queries.GetDriveType(1), 0);
    // sda is not removable and its only partition is the root, so it adds no letter beyond C.
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    for (const int index : {3, 4, 5}) {
        QCOMPARE(queries.GetDriveType(index), 4);
        QVERIFY(queries.IsCdRomDrive(index));
        QVERIFY(!letters.mountedVolume(index + 1));
        QCOMPARE(queries.DiskFreeBytes(index + 1), -1);
    }
    // G, right after the third CD drive, has no drive.
    QCOMPARE(queries.GetDriveType(6), 0);
}

// A size that matches a known format decides it even against the cmos value (720 sectors with cmos
// 4 give type 0 for 360 KB); otherwise the cmos value decides (2 gives 1.2 MB, 6 gives 2.88 MB);
// with neither, the 1.44 MB type 7 is used.
void TestLinuxDrives::floppyFormats_data()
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

void TestLinuxDrives::floppyFormats()
{
    QFETCH(qint64, sectors);
    QFETCH(QByteArray, cmos);
    QFETCH(int, deviceType);
    QFETCH(int, cylinders);
    QFETCH(int, sectorsPerTrack);
    QFETCH(int, totalSectors);

    FixtureTree tree;
    tree.mountTable(FloppyMountTable);
    // fd1 is the second floppy, so it backs B: index 0 reports type 0 and the parameters are read
    // at index 1.
    tree.disk("fd1", "2:1", sectors, true);
    if (!cmos.isEmpty())
        tree.write("sys/block/fd1/device/cmos", cmos + "\n");
    const LinuxDriveQueries queries(tree.root());

    QCOMPARE(queries.GetDriveType(0), 0);
    TDeviceParams params;
    QVERIFY(queries.GetDeviceParams(1, params));
    QCOMPARE(int(params.deviceType), deviceType);
    QCOMPARE(int(params.cylinders), cylinders);
    // Every format expects 2 heads, and floppy totals go only to smallTotalSectors.
    QCOMPARE(int(params.heads), 2);
    QCOMPARE(int(params.sectorsPerTrack), sectorsPerTrack);
    QCOMPARE(int(params.smallTotalSectors), totalSectors);
    QCOMPARE(params.largeTotalSectors, 0u);
}

void TestLinuxDrives::containerLetters()
{
    FixtureTree tree;
    tree.mountTable(ContainerMountTable);
    // 254:0 matches the three host files bind-mounted in ContainerMountTable.
    tree.disk("vda", "254:0", 536870912, false);
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    // The overlay root has no /dev source, so C has an empty device and type 3 but no device
    // parameters.
    QCOMPARE(letters.mountedVolume(3)->fileSystem, std::string("overlay"));
    QCOMPARE(letters.mountedVolume(3)->device, std::string());
    QCOMPARE(queries.GetDriveType(2), 3);
    TDeviceParams params;
    QVERIFY(!queries.GetDeviceParams(2, params));

    // /dev and its other pseudo mounts get no letter, while the tmpfs on /dev/shm becomes D.
    QCOMPARE(letters.mountedVolume(4)->mountPoint, std::string("/dev/shm"));
    // The host's disk shows once, at the first of its files.
    QCOMPARE(letters.mountedVolume(5)->mountPoint, std::string("/etc/resolv.conf"));
    QCOMPARE(letters.mountedVolume(5)->device, std::string("/dev/vda"));
    // Nothing follows E, so F has neither a volume nor a drive type.
    QVERIFY(!letters.mountedVolume(6));
    QCOMPARE(queries.GetDriveType(5), 0);
}

void TestLinuxDrives::noMountTable()
{
    FixtureTree tree;
    // proc exists but holds no self/mountinfo, so there is no table to read.
    tree.makeFolder("proc");
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    // Without a table, C still falls back to /, typed as 3, and no further letter is given.
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    QCOMPARE(queries.GetDriveType(2), 3);
    QCOMPARE(queries.GetDriveType(3), 0);
    // Drive numbers outside 1 to 26 give no volume.
    QVERIFY(!letters.mountedVolume(0));
    QVERIFY(!letters.mountedVolume(27));
}

void TestLinuxDrives::garbledMountTable()
{
    FixtureTree tree;
    // The lines are, in order: empty, a lone separator, too few fields, a separator with no file
    // system type, no separator at all, a type with no source after a mount point ending in a
    // backslash, and one complete line; only the last is expected to get a letter.
    tree.mountTable("\n-\n1 2 3\n1 2 8:1 / /a rw - \n1 2 8:1 / /b rw shared:1\n"
                    "1 2 0:9 / /tmp\\ rw - tmpfs\n1 2 0:9 / /media/x\\12 rw - tmpfs t rw\n");
    tree.disk("sda", "8:0", 100, false);
    tree.partition("sda", "sda1", "8:1", 50);
    const LinuxDriveLetters letters(tree.root());

    // No line mounts /, yet C still holds / as in noMountTable.
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    // A backslash followed by 12, which is not three octal digits, is expected to stay as written
    // rather than be decoded.
    QCOMPARE(letters.mountedVolume(4)->mountPoint, std::string("/media/x\\12"));
    QVERIFY(!letters.mountedVolume(5));
}

void TestLinuxDrives::mediaIdOfVolume()
{
    FixtureTree tree;
    tree.desktop();
    // The image is written where the stick's source /dev/sda1 lands under the fixture root, so it
    // is read as the device node.
    tree.write("dev/sda1", fatImage());
    const LinuxDriveQueries queries(tree.root());

    TMediaId stick;
    // Drive 8 is H, the stick; the type comes from the mount table, while the serial and label
    // come from the boot sector.
    QVERIFY(queries.GetMediaId(8, stick));
    QCOMPARE(stick.volumeSerial, 0x1234ABCDu);
    QCOMPARE(stick.volumeLabel, std::string("KESTRA"));
    QCOMPARE(stick.fileSystemType, std::string("vfat"));

    // No device node for the root partition in the fixture, and none at all for a RAM disk.
    for (const int driveNumber : {3, 6, 1}) {
        TMediaId info;
        // Stale values: a failed call is expected to reset the serial to 0 and the label to empty.
        info.volumeSerial = 99;
        info.volumeLabel = "OLD";
        QVERIFY(!queries.GetMediaId(driveNumber, info));
        QCOMPARE(info.volumeSerial, 0u);
        QCOMPARE(info.volumeLabel, std::string());
    }
}

// The rows fit one rule: dashes are dropped and the first eight hex digits are read, so the ISO
// date gives 0x20210504, ab-c gives 0xABC and an empty string gives 0; NTFS instead takes the last
// eight digits, the low 32 bits of its 64-bit value.
void TestLinuxDrives::volumeSerial_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<quint32>("serial");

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

void TestLinuxDrives::volumeSerial()
{
    QFETCH(QString, type);
    QFETCH(QString, uuid);
    QFETCH(quint32, serial);

    QCOMPARE(volumeSerialOf(type.toStdString(), uuid.toStdString()), serial);
}

void TestLinuxDrives::diskSpaceUnderRootFolder()
{
    FixtureTree tree;
    tree.desktop();
    // Only home is created below the root, so the queries look up the mount point inside the
    // fixture, not on the live system.
    tree.makeFolder("home");
    const LinuxDriveQueries queries(tree.root());

    // /home exists below the fixture's root, /boot/efi does not.
    QVERIFY(queries.DiskTotalBytes(5) > 0);
    QVERIFY(queries.DiskFreeBytes(5) >= 0);
    QVERIFY(queries.DiskFreeBytes(5) <= queries.DiskTotalBytes(5));
    // Drive 4 is D, /boot/efi, whose folder does not exist under the root, so both queries give
    // -1.
    QCOMPARE(queries.DiskTotalBytes(4), -1);
    QCOMPARE(queries.DiskFreeBytes(4), -1);
    // 11 is K, which has no volume, and 0 lies outside the drive range.
    QCOMPARE(queries.DiskFreeBytes(11), -1);
    QCOMPARE(queries.DiskFreeBytes(0), -1);
}

// Runs all slots under a core application object, without a GUI.
QTEST_GUILESS_MAIN(TestLinuxDrives)
#include "tst_linuxdrives.moc"
