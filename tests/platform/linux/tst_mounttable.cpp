/*
 * Tests the mountinfo parser, the choice of mounts a path can still reach, and MountTableFile.
 * MountTableFile's refresh() reports whether the table it reads has changed since the last read.
 * Tables are built from lines in the kernel's mountinfo form, and reachableMounts works on
 * parseMountTable's result. refresh() is tried on a file the test rewrites. It is also tried on
 * the kernel's own table, in a forked child that enters a private mount namespace and mounts and
 * unmounts a tmpfs there.
 */
#include "platform/linux/mounttable.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace {

// A mountinfo line of a tmpfs, or of another file system.
QByteArray line(int id, int parent, const QByteArray &mountPoint, const QByteArray &type = "tmpfs")
{
    // The device number reuses the id as 0:id, so that lines differ. The root is always "/", and
    // the source is always "none".
    return QByteArray::number(id) + ' ' + QByteArray::number(parent)
        + " 0:" + QByteArray::number(id) + " / " + mountPoint + " rw,relatime shared:1 - " + type
        + " none rw\n";
}

QByteArray reachedIds(const QByteArray &table)
{
    QByteArrayList ids;
    // These are the ids of the mounts that reachableMounts keeps, joined by blanks in the order it
    // returns them.
    for (const MountEntry &entry : reachableMounts(parseMountTable(table.toStdString())))
        ids.append(QByteArray::number(entry.id));
    return ids.join(' ');
}

bool writeFile(const char *path, const std::string &text)
{
    // Success is judged by the flush. The stream buffers the text, so a write that a /proc file
    // such as uid_map rejects only fails there.
    std::ofstream out(path);
    out << text;
    return bool(out.flush());
}

// Leaves this process's mount namespace, as root or, for another user, inside a user namespace
// of its own.
bool enterPrivateMountNamespace()
{
    // The ids are read before unshare, because once the new user namespace exists, it shows
    // unmapped ids until its maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        // Without root, the process maps its own uid and gid to 0 in the new user namespace, which
        // lets it mount there. setgroups must be denied before gid_map may be written.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeFile("/proc/self/setgroups", "deny")
            || !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Marking every mount private, recursively, keeps the child's mounts from propagating back
    // into the namespace it came from.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// These are the child's exit codes. Each step that can fail has its own code, so the parent's
// comparison names the failing step. 77 means no namespace could be made, and it leads to a skip.
enum ChildOutcome {
    Passed = 0,
    NoNamespace = 77,
    FirstRead = 1,
    Unchanged,
    Mount,
    Mounted,
    Quiet,
    Unmounted
};

bool lists(const MountTableFile &table, const std::string &mountPoint)
{
    return std::any_of(table.entries().begin(), table.entries().end(),
        [&](const MountEntry &entry) { return entry.mountPoint == mountPoint; });
}

// In a private mount namespace: the kernel's table reports a mount and an unmount made after it
// was read, and nothing when nothing changed.
int watchKernelTable(const std::string &folder)
{
    // refresh() returns true when the table differs from the last one read. So the first read must
    // be true and must list "/", and an immediate second read must be false.
    if (!enterPrivateMountNamespace())
        return NoNamespace;
    MountTableFile table("/proc/self/mountinfo");
    if (!table.refresh() || !lists(table, "/"))
        return FirstRead;
    if (table.refresh())
        return Unchanged;
    // Mounting a tmpfs on the test's folder must make the next refresh true and list the folder,
    // and the refresh after that must be false.
    if (::mount("kestratest", folder.c_str(), "tmpfs", 0, nullptr) != 0)
        return Mount;
    if (!table.refresh() || !lists(table, folder))
        return Mounted;
    if (table.refresh())
        return Quiet;
    // After the unmount, the folder must be missing from a changed table. Each condition stops the
    // chain at the first step that fails.
    if (::umount(folder.c_str()) != 0 || !table.refresh() || lists(table, folder))
        return Unmounted;
    return Passed;
}

} // namespace

class TestMountTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLines();
    void reachable_data();
    void reachable();
    void deepNesting();
    void fixtureFileChanges();
    void kernelTableSignalsChanges();
};

void TestMountTable::parsesLines()
{
    // mountinfo escapes blanks, tabs and backslashes in octal, as \040, \011 and \134.
    const auto entries = parseMountTable("36 35 98:0 /mnt1 /mnt/my\\040disk rw,noatime master:1 - "
                                         "ext3 /dev/sdz1 rw,errors=continue\n"
                                         "garbage\n"
                                         "37 35 0:5 / /tab\\011here\\\\ rw - tmpfs tmp\\134fs rw\n"
                                         "38 35 0:6 / /nameless rw - tmpfs  rw,size=64k\n");
    // Three entries come from four lines, because the garbage line after a valid first line is
    // skipped.
    QCOMPARE(entries.size(), std::size_t(3));
    QCOMPARE(entries[0].id, 36);
    QCOMPARE(entries[0].parentId, 35);
    QCOMPARE(entries[0].number, std::string("98:0"));
    QCOMPARE(entries[0].root, std::string("/mnt1"));
    QCOMPARE(entries[0].mountPoint, std::string("/mnt/my disk"));
    QCOMPARE(entries[0].fileSystem, std::string("ext3"));
    QCOMPARE(entries[0].source, std::string("/dev/sdz1"));
    QCOMPARE(entries[0].fileSystemOptions, std::string("rw,errors=continue"));
    // \134 decodes to one backslash, while two backslashes that form no octal escape stay as
    // written.
    QCOMPARE(entries[1].mountPoint, std::string("/tab\there\\\\"));
    QCOMPARE(entries[1].source, std::string("tmp\\fs"));
    // A file system mounted without a source shows an empty field.
    QCOMPARE(entries[2].source, std::string());
    QCOMPARE(entries[2].fileSystemOptions, std::string("rw,size=64k"));
    // A text whose first line is no mount line is no mount table.
    QVERIFY(parseMountTable("garbage\n36 35 98:0 / / rw - ext3 /dev/sdz1 rw\n").empty());
}

void TestMountTable::reachable_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("reached"); // the ids that a path reaches, in table order

    // A higher id means the mount was made later, whatever its position in the table, as the row
    // with id 2 listed after id 3 shows.
    const QByteArray root = line(1, 0, "/", "ext4");
    // A mount on /mnt made after the one on /mnt/usb hides it, because the path /mnt/usb now leads
    // into the newer tmpfs.
    QTest::newRow("a later mount on a folder above hides")
        << root + line(2, 1, "/mnt/usb", "vfat") + line(3, 1, "/mnt") << QByteArray("1 3");
    QTest::newRow("a mount stacked on the same point hides")
        << root + line(2, 1, "/mnt") + line(3, 2, "/mnt") << QByteArray("1 3");
    QTest::newRow("a mount inside the covering one stays")
        << root + line(3, 1, "/mnt") + line(4, 3, "/mnt/usb", "vfat") << QByteArray("1 3 4");
    QTest::newRow("a mount moved over an older one that is listed later")
        << root + line(3, 1, "/mnt") + line(2, 1, "/mnt/usb", "vfat") << QByteArray("1 3");
    QTest::newRow("everything below a hidden mount is hidden")
        << root + line(2, 1, "/media/x", "ext4") + line(4, 2, "/media/x/y") + line(5, 1, "/media")
        << QByteArray("1 5");
    QTest::newRow("folders that only share the start of their names")
        << root + line(2, 1, "/mnt/usb") + line(3, 1, "/mnt/us") + line(4, 1, "/mn")
        << QByteArray("1 2 3 4");
    // Id 9, stacked on the root itself, is not reached, while 10, a child of the root, is.
    QTest::newRow("a mount on top of the root is never reached")
        << root + line(2, 1, "/proc", "proc") + line(9, 1, "/") + line(10, 1, "/tmp")
        << QByteArray("1 2 10");
    QTest::newRow("the same point twice in the same parent: the later one")
        << root + line(2, 1, "/dev/shm") + line(3, 1, "/dev/shm") << QByteArray("1 3");
    QTest::newRow("the namespace's first mount is its own parent")
        << line(1, 1, "/", "rootfs") + line(2, 1, "/proc", "proc") << QByteArray("1 2");
    // Mounts whose parents are not listed are each taken as reached.
    QTest::newRow("parents that are not listed")
        << line(5, 77, "/a") + line(6, 77, "/b") << QByteArray("5 6");
    // In a loop of parents, neither mount leads back to the root, so only 1 is reached.
    QTest::newRow("a loop of parents")
        << root + line(2, 3, "/x") + line(3, 2, "/y") << QByteArray("1");
    // With two mounts on "/", 7 comes first and is the root, and 8 on top of it is not reached. 1
    // is reached through 7, at /old.
    QTest::newRow("the root's parent is listed: the first root") << line(7, 1, "/", "ext4")
            + line(1, 7, "/old", "ext4") + line(8, 7, "/") << QByteArray("7 1");
    QTest::newRow("no lines") << QByteArray() << QByteArray();
}

void TestMountTable::reachable()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, reached);

    QCOMPARE(reachedIds(table), reached);
}

void TestMountTable::deepNesting()
{
    // Each mount stacked on the one before: only the topmost is reached.
    constexpr int Depth = 50000;
    QByteArray table = line(1, 0, "/", "ext4");
    for (int id = 2; id <= Depth; ++id)
        table += line(id, id - 1, "/mnt/x");
    // The root and the top of the chain of 50000 parents are the only two mounts reached.
    auto reached = reachableMounts(parseMountTable(table.toStdString()));
    QCOMPARE(reached.size(), std::size_t(2));
    QCOMPARE(reached.back().id, Depth);
    // A mount on the folder above hides the whole stack.
    table += line(Depth + 1, 1, "/mnt");
    // The new /mnt mount is a child of the root, so the root and it are what remain.
    reached = reachableMounts(parseMountTable(table.toStdString()));
    QCOMPARE(reached.size(), std::size_t(2));
    QCOMPARE(reached.back().id, Depth + 1);
}

void TestMountTable::fixtureFileChanges()
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("mountinfo").toStdString();
    // refresh() returns true on a change, so each step checks that a second refresh returns false.
    MountTableFile table(path);
    // No file reads as an empty table.
    QVERIFY(table.refresh());
    QVERIFY(table.entries().empty());
    QVERIFY(!table.refresh());

    QVERIFY(writeFile(path.c_str(), "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"));
    QVERIFY(table.refresh());
    QCOMPARE(table.entries().size(), std::size_t(1));
    QCOMPARE(table.entries()[0].source, std::string("/dev/sda1"));
    QVERIFY(!table.refresh());
    // Writing the same text again must not count as a change, while a new source must.
    QVERIFY(writeFile(path.c_str(), "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"));
    QVERIFY(!table.refresh());
    QVERIFY(writeFile(path.c_str(), "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"));
    QVERIFY(table.refresh());
    QCOMPARE(table.entries()[0].source, std::string("/dev/sda2"));
    // Deleting the file counts as a change back to an empty table.
    QVERIFY(::unlink(path.c_str()) == 0);
    QVERIFY(table.refresh());
    QVERIFY(table.entries().empty());
}

void TestMountTable::kernelTableSignalsChanges()
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    // The namespace change is made in a forked child, so this process keeps its own mounts. _exit
    // ends the child without running the exit handlers of the test framework.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(watchKernelTable(path));
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    // Exit code 77 means the system allows no private namespace here, so the test is skipped
    // rather than failed.
    if (WEXITSTATUS(status) == NoNamespace)
        QSKIP("no private mount namespace may be made here");
    QCOMPARE(WEXITSTATUS(status), int(Passed));
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
