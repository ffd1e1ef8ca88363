/*
 * Checks how the mounted volumes of a Linux system are given the drive letters A to Z, and how
 * each letter answers drive queries. The system folders are fakes that FixtureTree builds in a
 * temporary root. Each test fills the tree first, with a mount table and block devices, and only
 * then constructs LinuxDriveLetters and LinuxDriveQueries on the same root, so both read the
 * finished tree. mountedVolume, DiskFreeBytes and DiskTotalBytes take drive numbers counted from 1
 * for A. GetDriveType, IsCdRomDrive and GetDeviceParams take indexes counted from 0, so drive C is
 * mountedVolume(3) but GetDriveType(2).
 */
#include "platform/linux/drivefixture.h"
#include "platform/linux/linuxdriveletters.h"
#include "platform/linux/linuxdrivequeries.h"

#include <QTest>

class TestDriveMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopLetters_data();
    void desktopLetters();
    void floppyAndEmptyCdRomDrives();
    void containerLetters();
    void coveredMountsGetNoLetter();
    void noMountTable();
    void garbledMountTable();
};

void TestDriveMap::desktopLetters_data()
{
    QTest::addColumn<int>("driveNumber");
    QTest::addColumn<QString>("mountPoint"); // empty: no volume
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("driveType");
    QTest::addColumn<bool>("cdRom");

    // A and B stay free on a desktop without floppy drives. The rows run on to Z at 26, so the
    // last entry of the table is checked too.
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
    // A tmpfs on /tmp has no device yet still answers as a fixed drive, while the NFS share in the
    // next row answers with the same type as the mounted CD.
    QTest::newRow("F RAM disk on /tmp") << 6 << "/tmp"
                                        << ""
                                        << "tmpfs" << 3 << false;
    QTest::newRow("G NFS share") << 7 << "/mnt/nas"
                                 << ""
                                 << "nfs4" << 4 << false;
    // The blank inside the mount point must come back as it stands.
    QTest::newRow("H USB stick") << 8 << "/media/alice/MY STICK"
                                 << "/dev/sda1"
                                 << "vfat" << 2 << false;
    QTest::newRow("I mounted CD") << 9 << "/media/alice/DISC"
                                  << "/dev/sr0"
                                  << "iso9660" << 4 << true;
    QTest::newRow("J shared memory") << 10 << "/dev/shm"
                                     << ""
                                     << "tmpfs" << 3 << false;
    // Letters after the last mounted volume stay empty, up to and including Z.
    QTest::newRow("K nothing more") << 11 << ""
                                    << ""
                                    << "" << 0 << false;
    QTest::newRow("Z") << 26 << ""
                       << ""
                       << "" << 0 << false;
}

void TestDriveMap::desktopLetters()
{
    QFETCH(int, driveNumber);
    QFETCH(QString, mountPoint);
    QFETCH(QString, device);
    QFETCH(QString, fileSystem);
    QFETCH(int, driveType);
    QFETCH(bool, cdRom);

    // Each row builds its own tree, so rows share no state.
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    const auto volume = letters.mountedVolume(driveNumber);
    QCOMPARE(volume.has_value(), !mountPoint.isEmpty());
    if (volume) {
        QCOMPARE(QString::fromStdString(volume->mountPoint), mountPoint);
        QCOMPARE(QString::fromStdString(volume->device), device);
        QCOMPARE(QString::fromStdString(volume->fileSystem), fileSystem);
    }
    // The query index is one less than the drive number, so row C, number 3, asks GetDriveType(2).
    QCOMPARE(int(queries.GetDriveType(driveNumber - 1)), driveType);
    QCOMPARE(queries.IsCdRomDrive(driveNumber - 1), cdRom);
    // The whole table at once tells the same.
    const auto fromTable = letters.mountedVolumes()[static_cast<std::size_t>(driveNumber - 1)];
    QCOMPARE(fromTable.has_value(), volume.has_value());
    if (fromTable)
        QCOMPARE(fromTable->mountPoint, volume->mountPoint);
}

// The floppy fd0 takes A although nothing is mounted on it, and B stays empty. C is the root disk,
// the three empty CD drives fill D, E and F, and G is free again.
void TestDriveMap::floppyAndEmptyCdRomDrives()
{
    FixtureTree tree;
    tree.mountTable(FloppyMountTable);
    tree.disk("fd0", "2:0", 8, true);
    tree.write("sys/block/fd0/device/cmos", "4\n");
    tree.rootDisk();
    // The CD drives are given size 0 and are made out of name order. The test checks only that D,
    // E and F are CD drives, not which device gets which letter.
    tree.disk("sr10", "11:10", 0, true);
    tree.disk("sr2", "11:2", 0, true);
    tree.disk("sr0", "11:0", 0, true);
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    QVERIFY(!letters.mountedVolume(1));
    QCOMPARE(queries.GetDriveType(0), DriveType::Removable);
    // A drive without a volume reports -1 for both sizes rather than zero.
    QCOMPARE(queries.DiskFreeBytes(1), -1);
    QCOMPARE(queries.DiskTotalBytes(1), -1);
    TDeviceParams floppy;
    // Device parameters still answer for the empty floppy, unlike the RAM disk in
    // containerLetters.
    QVERIFY(queries.GetDeviceParams(0, floppy));
    QCOMPARE(int(floppy.deviceType), 7);

    QCOMPARE(queries.GetDriveType(1), DriveType::NoDrive);
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    // Indexes 3 to 5 are D to F for the queries; mountedVolume and DiskFreeBytes take the drive
    // number, hence index + 1.
    for (const int index : {3, 4, 5}) {
        QCOMPARE(queries.GetDriveType(index), DriveType::Remote);
        QVERIFY(queries.IsCdRomDrive(index));
        QVERIFY(!letters.mountedVolume(index + 1));
        QCOMPARE(queries.DiskFreeBytes(index + 1), -1);
    }
    QCOMPARE(queries.GetDriveType(6), DriveType::NoDrive);
}

// The overlay root takes C without a device of its own, /dev/shm takes D, and the host disk vda
// takes E; nothing is left for F.
void TestDriveMap::containerLetters()
{
    FixtureTree tree;
    tree.mountTable(ContainerMountTable);
    tree.disk("vda", "254:0", 536870912, false);
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    QCOMPARE(letters.mountedVolume(3)->fileSystem, std::string("overlay"));
    QCOMPARE(letters.mountedVolume(3)->device, std::string());
    // A persistent volume without a block device of its own answers as a fixed disk of its size.
    QCOMPARE(queries.GetDriveType(2), DriveType::Fixed);
    TDeviceParams params;
    QVERIFY(queries.GetDeviceParams(2, params));
    QCOMPARE(int(params.deviceType), 5);
    QCOMPARE(int(params.heads), 255);
    QCOMPARE(int(params.sectorsPerTrack), 63);
    // Only the sum of the two sector fields is compared, so the test holds whichever field carries
    // the count. DiskTotalBytes(3) names C by drive number, while GetDeviceParams(2) names it by
    // index.
    QCOMPARE(params.smallTotalSectors + params.largeTotalSectors,
        quint64(queries.DiskTotalBytes(3) / 512));
    // Its shared memory is a RAM disk.
    QVERIFY(!queries.GetDeviceParams(3, params));

    QCOMPARE(letters.mountedVolume(4)->mountPoint, std::string("/dev/shm"));
    // The host's disk shows once, at the first of its files.
    QCOMPARE(letters.mountedVolume(5)->mountPoint, std::string("/etc/resolv.conf"));
    QCOMPARE(letters.mountedVolume(5)->device, std::string("/dev/vda"));
    QVERIFY(!letters.mountedVolume(6));
    // F is empty both ways, by drive number 6 above and by query index 5 here.
    QCOMPARE(queries.GetDriveType(5), DriveType::NoDrive);
}

void TestDriveMap::coveredMountsGetNoLetter()
{
    // A stick on /mnt/usb, then a RAM disk on /mnt over it and a second one stacked on that.
    FixtureTree tree;
    // Each line follows the mountinfo layout: mount ID, parent ID, major:minor, root, mount point,
    // options, the dash separator, file system type, source and super options. Mounts 41 and 42
    // sit on the same point, and 43 hangs below 42.
    tree.mountTable(QByteArray(RootOnFirstPartition)
        + "40 22 8:17 / /mnt/usb rw - vfat /dev/sdb1 rw\n"
          "41 22 0:60 / /mnt rw - tmpfs tmpfs rw\n"
          "42 41 0:61 / /mnt rw - tmpfs tmpfs rw\n"
          "43 42 0:62 / /mnt/scratch rw - tmpfs tmpfs rw\n");
    tree.rootDisk();
    tree.disk("sdb", "8:16", 30031872, true);
    tree.partition("sdb", "sdb1", "8:17", 30000);
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    // /mnt gets the single letter D although two RAM disks are stacked there. /mnt/usb underneath
    // gets none, even though its disk sdb is present, while /mnt/scratch gets E.
    QCOMPARE(letters.mountedVolume(4)->mountPoint, std::string("/mnt"));
    QCOMPARE(letters.mountedVolume(5)->mountPoint, std::string("/mnt/scratch"));
    QVERIFY(!letters.mountedVolume(6));
    QCOMPARE(queries.GetDriveType(5), DriveType::NoDrive);
}

void TestDriveMap::noMountTable()
{
    FixtureTree tree;
    // Only an empty proc folder exists, so there is no mount table to read.
    tree.makeFolder("proc");
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());

    // Even without a mount table, C answers as the root folder and as a fixed drive, and no other
    // letter is taken.
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    QCOMPARE(queries.GetDriveType(2), DriveType::Fixed);
    QCOMPARE(queries.GetDriveType(3), DriveType::NoDrive);
    // Drive numbers outside 1 to 26 give no volume rather than failing.
    QVERIFY(!letters.mountedVolume(0));
    QVERIFY(!letters.mountedVolume(27));
}

void TestDriveMap::garbledMountTable()
{
    FixtureTree tree;
    // Lines with too few fields, without the dash separator, or with nothing after it are skipped
    // instead of ending the parse. The /tmp line, whose mount point ends in a backslash and whose
    // fields stop after the file system type, gets no letter either.
    tree.mountTable("\n1 2 3\n-\n1 2 8:1 / /a rw - \n1 2 8:1 / /b rw shared:1\n"
                    "1 2 0:9 / /tmp\\ rw - tmpfs\n1 2 0:9 / /media/x\\12 rw - tmpfs t rw\n");
    tree.disk("sda", "8:0", 100, false);
    tree.partition("sda", "sda1", "8:1", 50);
    const LinuxDriveLetters letters(tree.root());

    // No line mounts the root folder, so C falls back to it as in noMountTable.
    QCOMPARE(letters.mountedVolume(3)->mountPoint, std::string("/"));
    // The one volume accepted keeps its backslash and the two digits after it as they stand.
    QCOMPARE(letters.mountedVolume(4)->mountPoint, std::string("/media/x\\12"));
    QVERIFY(!letters.mountedVolume(5));
}

QTEST_GUILESS_MAIN(TestDriveMap)
#include "tst_drivemap.moc"
