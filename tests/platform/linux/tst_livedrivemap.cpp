/*
 * Checks the Linux drive map, built from a folder tree laid out like a root file system, against
 * the mount tables and sysfs disks that the test writes into that tree. LiveDriveMap::ofRootFolder
 * gives one shared map per root, and its current() rereads the tree's mount table. The letters the
 * map hands out must stay with their volumes as tables change one after another. LinuxDriveLetters
 * and LinuxDriveQueries must hold a single descriptor on the process's own mount table between
 * them. LinuxDriveQueries must also pick up CD-ROM drives that appear and vanish in sysfs while it
 * runs.
 */
#include "platform/linux/drivefixture.h"
#include "platform/linux/drivemap.h"
#include "platform/linux/linuxdriveletters.h"
#include "platform/linux/linuxdrivequeries.h"
#include "platform/linux/livedrivemap.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

namespace {

// The descriptors of this process that are open on its mount table.
int mountTableDescriptors()
{
    // Each link in /proc/self/fd is compared with the path that names the process by its pid. A
    // link that cannot be read yields an empty path, so it is not counted; the iterator's own
    // descriptor points at the fd folder and does not match.
    const std::string table = "/proc/" + std::to_string(::getpid()) + "/mountinfo";
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        count += std::filesystem::read_symlink(entry.path(), error) == table ? 1 : 0;
    }
    return count;
}

} // namespace

class TestLiveDriveMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneMapPerRootFolder();
    void oneMountTableDescriptorForEveryone();
    void lettersKeepTheirVolumes_data();
    void lettersKeepTheirVolumes();
    void drivesPluggedInWhileRunning();
};

void TestLiveDriveMap::oneMapPerRootFolder()
{
    FixtureTree tree;
    tree.desktop();
    FixtureTree other;
    other.desktop();

    const auto map = LiveDriveMap::ofRootFolder(tree.root());
    // A root spelled with a trailing "." must give the same map, and another tree must give its
    // own. Two calls to current() with the table untouched must return one and the same snapshot.
    QCOMPARE(LiveDriveMap::ofRootFolder(tree.root() / "."), map);
    QVERIFY(LiveDriveMap::ofRootFolder(other.root()) != map);
    QVERIFY(map->current() == map->current());
    // drive() counts from 0, so 2 is C, whose volume the desktop fixture gives as ext4.
    QCOMPARE(map->current()->drive(2)->volume->fileSystem, std::string("ext4"));
}

void TestLiveDriveMap::oneMountTableDescriptorForEveryone()
{
    // The count is taken before and after, so descriptors that the test runner already holds do
    // not matter.
    const int before = mountTableDescriptors();
    {
        const LinuxDriveLetters letters;
        const LinuxDriveQueries queries;
        // Every letter is asked for through each object, so any table the objects open on demand
        // is open before the count. mountedVolume and DiskFreeBytes count letters from 1, and
        // GetDriveType counts from 0.
        for (int number = 1; number <= DriveLetterCount; ++number) {
            letters.mountedVolume(number);
            queries.GetDriveType(number - 1);
            queries.DiskFreeBytes(number);
        }
        // Both objects together must hold exactly one descriptor, and it must be closed once both
        // are destroyed at the end of the block.
        QCOMPARE(mountTableDescriptors(), before + 1);
    }
    QCOMPARE(mountTableDescriptors(), before);
}

void TestLiveDriveMap::lettersKeepTheirVolumes_data()
{
    QTest::addColumn<QByteArrayList>("tables"); // one after the other, the map asked after each
    QTest::addColumn<QString>("letters");

    // In mountinfo a blank in a mount point is written as \040, while the expected letters show it
    // decoded.
    const QByteArray desktop = DesktopMountTable;
    const QByteArray withoutStick = withoutMount(desktop, "/media/alice/MY\\040STICK");
    // stickAgain puts the stick back on its own mount point. A row below moves it to /mnt/usb
    // instead, where it counts as another volume and takes a new letter.
    const QByteArray stickAgain = "42 22 8:1 / /media/alice/MY\\040STICK rw,nosuid,nodev shared:81 "
                                  "- vfat /dev/sda1 rw\n";
    const QByteArray backup = "41 22 0:70 / /mnt/backup rw,relatime shared:80 - tmpfs tmpfs rw\n";
    // The desktop table gives the letters D to J at first. stickAway keeps the stick's letter but
    // shows "-", because its volume went away.
    const QString start = "D /boot/efi, E /home, F /tmp, G /mnt/nas, H /media/alice/MY STICK, "
                          "I /media/alice/DISC, J /dev/shm";
    const QString stickAway = QString(start).replace("/media/alice/MY STICK", "-");

    QTest::newRow("as given at first") << QByteArrayList {desktop, desktop} << start;
    QTest::newRow("a new volume takes the next letter")
        << QByteArrayList {desktop, desktop + backup} << start + ", K /mnt/backup";
    QTest::newRow("a volume that goes away leaves its letter")
        << QByteArrayList {desktop, withoutStick} << stickAway;
    QTest::newRow("mounted again where it was, it has its letter again")
        << QByteArrayList {desktop, withoutStick, withoutStick + stickAgain} << start;
    QTest::newRow("a new volume leaves the letter of one that is away") << QByteArrayList {
        desktop, withoutStick, withoutStick + backup} << stickAway + ", K /mnt/backup";
    QTest::newRow("mounted somewhere else, it is another volume") << QByteArrayList {desktop,
        withoutStick,
        withoutStick + QByteArray(stickAgain).replace("/media/alice/MY\\040STICK", "/mnt/usb")}
                                                                  << stickAway + ", K /mnt/usb";
    // With the disc unmounted, its letter shows the block device sr0 instead of a mount point,
    // because the drive itself stays.
    QTest::newRow("a disc taken out leaves its drive on its letter")
        << QByteArrayList {desktop, withoutMount(desktop, "/media/alice/DISC")}
        << QString(start).replace("/media/alice/DISC", "sr0");
    // A tmpfs over the folder that holds both the stick and the disc hides them both. The stick's
    // letter shows "-", the disc's letter shows its drive sr0, and the new mount takes K.
    QTest::newRow("volumes hidden under a new mount")
        << QByteArrayList {desktop, desktop + "43 22 0:71 / /media/alice rw - tmpfs tmpfs rw\n"}
        << QString(stickAway).replace("/media/alice/DISC", "sr0") + ", K /media/alice";

    // A RAM disk on each letter from D to Z, so the CD-ROM drive has none: with no letter left
    // that was never given, a new volume takes the first letter whose volume is away.
    QByteArray full = RootOnNvme;
    QStringList fullLetters;
    // Ids and device numbers derive from the letter's character code, so 'd' gives id 200 and
    // device 0:100, and each line is distinct. D to Z makes 23 RAM disks.
    for (char letter = 'd'; letter <= 'z'; ++letter) {
        full += QByteArray::number(100 + letter) + " 22 0:" + QByteArray::number(letter)
            + " / /mnt/" + letter + " rw - tmpfs tmpfs rw\n";
        fullLetters << QString(QChar(letter).toUpper()) + " /mnt/" + QChar(letter);
    }
    const QString fullMap = fullLetters.join(", ");
    const QByteArray withoutH = withoutMount(full, "/mnt/h");
    // Once /mnt/h is gone, the CD-ROM drive sr0, which had no letter, shows up on H.
    QTest::newRow("every letter given, then one away")
        << QByteArrayList {full, withoutH} << QString(fullMap).replace("/mnt/h", "sr0");
    // Next, I's volume goes away too and /mnt/new takes I, the first letter whose volume is away,
    // because H by then belongs to the CD-ROM drive.
    QTest::newRow("every letter given, then a new volume")
        << QByteArrayList {full, withoutH,
               withoutMount(withoutH, "/mnt/i") + "300 22 0:300 / /mnt/new rw - tmpfs tmpfs rw\n"}
        << QString(fullMap).replace("/mnt/h", "sr0").replace("/mnt/i", "/mnt/new");
}

void TestLiveDriveMap::lettersKeepTheirVolumes()
{
    QFETCH(QByteArrayList, tables);
    QFETCH(QString, letters);

    FixtureTree tree;
    tree.desktop();
    const auto map = LiveDriveMap::ofRootFolder(tree.root());
    // current() is called after every table, so the map takes in each table in turn, in the order
    // the row lists them.
    for (const QByteArray &table : tables) {
        tree.mountTable(table);
        map->current();
    }
    // Each letter from D with the mount point of its volume; without one, the name of its block
    // device, or "-" for a drive whose volume went away.
    QStringList given;
    // Index 3 is D, so A to C are left out, and letters without a drive add nothing to the list.
    for (int index = 3; index < DriveLetterCount; ++index) {
        if (const MappedDrive *drive = map->current()->drive(index)) {
            given << QString(QChar('A' + index)) + ' '
                    + QString::fromStdString(drive->volume ? drive->volume->mountPoint
                            : drive->blockName.empty()     ? std::string("-")
                                                           : drive->blockName);
        }
    }
    QCOMPARE(given.join(", "), letters);
}

void TestLiveDriveMap::drivesPluggedInWhileRunning()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());
    // GetDriveType counts from 0, so 10 is K, the first letter after the desktop fixture's D to J.
    QCOMPARE(queries.GetDriveType(10), DriveType::NoDrive);

    // A CD-ROM drive without a disc shows up in sysfs only.
    tree.disk("sr1", "11:1", 0, true);
    // Once sr1 appears in sysfs, K holds it, and its type is expected to be Remote.
    QCOMPARE(queries.GetDriveType(10), DriveType::Remote);
    QVERIFY(queries.IsCdRomDrive(10));

    // Unplugged, it leaves its letter, and has it again when plugged in; another drive takes
    // the next letter.
    QVERIFY(QDir(QString::fromStdString(tree.root() / "sys/block/sr1")).removeRecursively());
    tree.disk("sr2", "11:2", 0, true);
    QCOMPARE(queries.GetDriveType(10), DriveType::Remote);
    QVERIFY(queries.IsCdRomDrive(10));
    // DiskFreeBytes counts letters from 1, so 11 is the letter that GetDriveType calls 10, and
    // with no disc it gives -1.
    QCOMPARE(queries.DiskFreeBytes(11), -1);
    QVERIFY(queries.IsCdRomDrive(11));
    // Plugging sr1 back in must shift neither letter, and with only two drives, 12 stays empty.
    tree.disk("sr1", "11:1", 0, true);
    QVERIFY(queries.IsCdRomDrive(10));
    QVERIFY(queries.IsCdRomDrive(11));
    QCOMPARE(queries.GetDriveType(12), DriveType::NoDrive);
}

QTEST_GUILESS_MAIN(TestLiveDriveMap)
#include "tst_livedrivemap.moc"
