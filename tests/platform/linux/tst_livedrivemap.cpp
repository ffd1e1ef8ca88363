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
    void mountsMadeWhileRunning();
    void drivesPluggedInWhileRunning();
};

void TestLiveDriveMap::oneMapPerRootFolder()
{
    FixtureTree tree;
    tree.desktop();
    FixtureTree other;
    other.desktop();

    const auto map = LiveDriveMap::ofRootFolder(tree.root());
    QCOMPARE(LiveDriveMap::ofRootFolder(tree.root() / "."), map);
    QVERIFY(LiveDriveMap::ofRootFolder(other.root()) != map);
    QVERIFY(map->current() == map->current());
    QCOMPARE(map->current()->drive(2)->volume->fileSystem, std::string("ext4"));
}

void TestLiveDriveMap::oneMountTableDescriptorForEveryone()
{
    const int before = mountTableDescriptors();
    {
        const LinuxDriveLetters letters;
        const LinuxDriveQueries queries;
        for (int number = 1; number <= DriveLetterCount; ++number) {
            letters.mountedVolume(number);
            queries.GetDriveType(number - 1);
            queries.DiskFreeBytes(number);
        }
        QCOMPARE(mountTableDescriptors(), before + 1);
    }
    QCOMPARE(mountTableDescriptors(), before);
}

void TestLiveDriveMap::mountsMadeWhileRunning()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveLetters letters(tree.root());
    const LinuxDriveQueries queries(tree.root());
    QVERIFY(!letters.mountedVolume(11));
    QCOMPARE(queries.GetDriveType(10), DriveType::NoDrive);

    tree.mountTable(QByteArray(DesktopMountTable)
        + "41 22 0:70 / /mnt/backup rw,relatime shared:80 - tmpfs tmpfs rw\n");
    QCOMPARE(letters.mountedVolume(11)->mountPoint, std::string("/mnt/backup"));
    QCOMPARE(queries.GetDriveType(10), DriveType::Fixed);

    // Unmounting the stick moves the letters after it up.
    QByteArray withoutStick = DesktopMountTable;
    withoutStick.replace(
        "37 22 8:1 / /media/alice/MY\\040STICK rw,nosuid,nodev shared:60 - vfat /dev/sda1 rw\n",
        "");
    tree.mountTable(withoutStick);
    QVERIFY(!letters.mountedVolume(11));
    QCOMPARE(letters.mountedVolume(8)->mountPoint, std::string("/media/alice/DISC"));
    QCOMPARE(queries.GetDriveType(7), DriveType::Remote);
}

void TestLiveDriveMap::drivesPluggedInWhileRunning()
{
    FixtureTree tree;
    tree.desktop();
    const LinuxDriveQueries queries(tree.root());
    QCOMPARE(queries.GetDriveType(10), DriveType::NoDrive);

    // A CD-ROM drive without a disc shows up in sysfs only.
    tree.disk("sr1", "11:1", 0, true);
    QCOMPARE(queries.GetDriveType(10), DriveType::Remote);
    QVERIFY(queries.IsCdRomDrive(10));

    QVERIFY(QDir(QString::fromStdString(tree.root() / "sys/block/sr1")).removeRecursively());
    QCOMPARE(queries.GetDriveType(10), DriveType::NoDrive);
}

QTEST_GUILESS_MAIN(TestLiveDriveMap)
#include "tst_livedrivemap.moc"
