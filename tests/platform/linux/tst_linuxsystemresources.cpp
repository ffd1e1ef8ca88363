/*
 * Tests LinuxSystemResources on a fake root: each test writes proc and sys files into a temporary
 * folder, builds the object on that folder and checks the free space in bytes, the shares read
 * through GetFreeSystemResources and, for control groups, the free-memory text. The first table
 * varies /proc/meminfo and /proc/sys/fs/file-nr. The second adds mountinfo, the process's cgroup
 * line and the groups' memory files, with the system's own figures fixed. A file left unwritten
 * stands for one the system lacks.
 */
#include "platform/linux/linuxsystemresources.h"

#include "sysinfo/freememorytext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// MemAvailable 9876543 kB of MemTotal 16318412 kB is the 60 % memory share most rows expect; the
// HugePages line carries no kB unit.
const char MemoryInfo[] = R"(MemTotal:       16318412 kB
MemFree:         1234567 kB
MemAvailable:    9876543 kB
Buffers:          345678 kB
HugePages_Total:       0
)";

// The root file system and cgroup v2 at /sys/fs/cgroup, as systemd mounts it.
const char CgroupMounts[] = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                            "30 24 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec shared:4 - cgroup2 "
                            "cgroup2 rw,nsdelegate\n";

// Writes each "path=content" below root; false when one cannot be written.
bool writeFiles(const QTemporaryDir &root, const QByteArrayList &files)
{
    // Splits each entry at its first '=', so the path is what comes before it and the content is
    // everything after.
    for (const QByteArray &file : files) {
        const qsizetype equals = file.indexOf('=');
        const QString path = root.filePath(QString::fromUtf8(file.left(equals)));
        QFile out(path);
        // mkpath first makes the parent folders, as deep as sys/fs/cgroup/user.slice/kestra.scope;
        // the byte count checks for a short write, for example "a=bc" has size 4 and '=' at 1, so
        // 2 bytes must be written.
        if (!QDir().mkpath(QFileInfo(path).path()) || !out.open(QIODevice::WriteOnly)
            || out.write(file.mid(equals + 1)) != file.size() - equals - 1)
            return false;
    }
    return true;
}

} // namespace

class TestLinuxSystemResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resources_data();
    void resources();
    void memoryUnderGroupLimits_data();
    void memoryUnderGroupLimits();
};

// In every row the system share (index 0) is the smaller of the memory share (index 1) and the
// handle share (index 2), and an unknown figure counts as 0 %.
void TestLinuxSystemResources::resources_data()
{
    QTest::addColumn<QByteArray>("memoryInfo"); // empty: no such file
    QTest::addColumn<QByteArray>("fileHandles"); // empty: no such file
    QTest::addColumn<qint64>("freeSpace");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("gdi");
    QTest::addColumn<int>("user");

    // 9876543 of 16318412 kB is 60.52 %; 12640 of 9223372036854775807 handles leave 99.99 %.
    QTest::newRow("desktop") << QByteArray(MemoryInfo)
                             << QByteArray("12640\t0\t9223372036854775807\n")
                             << qint64(9876543) * 1024 << 60 << 60 << 99;
    // 9000 of 10000 handles in use leave 1000, or 10 %, which also pulls the system share down
    // from 60 to 10.
    QTest::newRow("handle table nearly full")
        << QByteArray(MemoryInfo) << QByteArray("9000\t0\t10000\n") << qint64(9876543) * 1024 << 10
        << 60 << 10;
    // The second field adds to the free handles: 10000 - 9000 + 500 = 1500, so 15 %.
    QTest::newRow("unused handles count as free")
        << QByteArray(MemoryInfo) << QByteArray("9000\t500\t10000\n") << qint64(9876543) * 1024
        << 15 << 60 << 15;
    QTest::newRow("no handle table")
        << QByteArray(MemoryInfo) << QByteArray() << qint64(9876543) * 1024 << 0 << 60 << 0;
    // Without meminfo the free space is 0; file-nr "100 0 1000" leaves 900 of 1000, or 90 %.
    QTest::newRow("no memory figures")
        << QByteArray() << QByteArray("100 0 1000\n") << qint64(0) << 0 << 0 << 90;
    QTest::newRow("all memory free")
        << QByteArray("MemTotal: 4000 kB\nMemAvailable: 4000 kB\n") << QByteArray("0 0 100\n")
        << qint64(4096000) << 100 << 100 << 100;
    // Free space still comes from MemAvailable (4000 kB × 1024 = 4096000), but without a total no
    // share can be worked out.
    QTest::newRow("no total") << QByteArray("MemAvailable: 4000 kB\n") << QByteArray("0 0 100\n")
                              << qint64(4096000) << 0 << 0 << 100;
    QTest::newRow("garbled") << QByteArray("MemTotal: lots\nMemAvailable: -5 kB\n")
                             << QByteArray("x y z\n") << qint64(0) << 0 << 0 << 0;
    // Only digits are a number: a sign or a letter makes the figure unknown, never wrapped.
    QTest::newRow("negative handle maximum") << QByteArray(MemoryInfo) << QByteArray("100\t0\t-1\n")
                                             << qint64(9876543) * 1024 << 0 << 60 << 0;
    // "+4000" and "4000x" are not plain digits, so the total and the available figure are both
    // unknown and the free space is 0.
    QTest::newRow("signed and suffixed memory figures")
        << QByteArray("MemTotal: +4000 kB\nMemAvailable: 4000x kB\n") << QByteArray("0 0 100\n")
        << qint64(0) << 0 << 0 << 100;
    // Worked out in floating point these shares fell just below 100 %.
    QTest::newRow("whole handle table free")
        << QByteArray(MemoryInfo) << QByteArray("0\t0\t885856815481307729\n")
        << qint64(9876543) * 1024 << 60 << 60 << 100;
    QTest::newRow("all of a large memory free")
        << QByteArray("MemTotal: 885856815481307729 kB\nMemAvailable: 885856815481307729 kB\n")
        << QByteArray("0 0 100\n") << qint64(0) << 100 << 100 << 100;
}

void TestLinuxSystemResources::resources()
{
    QFETCH(QByteArray, memoryInfo);
    QFETCH(QByteArray, fileHandles);
    QFETCH(qint64, freeSpace);
    QFETCH(int, system);
    QFETCH(int, gdi);
    QFETCH(int, user);

    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("proc/sys/fs"));
    const auto write = [&](const QString &path, const QByteArray &content) {
        // Empty content writes no file, so a row can stand for a missing /proc file.
        if (content.isEmpty())
            return;
        QFile file(root.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write("proc/meminfo", memoryInfo);
    write("proc/sys/fs/file-nr", fileHandles);

    const LinuxSystemResources resources(root.path().toStdString());
    QCOMPARE(resources.GetFreeSpace(), freeSpace);
    QCOMPARE(resources.GetFreeSystemResources(0), system);
    QCOMPARE(resources.GetFreeSystemResources(1), gdi);
    QCOMPARE(resources.GetFreeSystemResources(2), user);
    // Only indices 0 to 2 name a share; any other index, negative included, gives 0.
    QCOMPARE(resources.GetFreeSystemResources(3), 0);
    QCOMPARE(resources.GetFreeSystemResources(-1), 0);
}

void TestLinuxSystemResources::memoryUnderGroupLimits_data()
{
    QTest::addColumn<QByteArrayList>("files"); // "path=content" below the root folder
    QTest::addColumn<qint64>("freeSpace");
    QTest::addColumn<int>("gdi");
    QTest::addColumn<QString>("memoryText");

    const QByteArray mounts = QByteArray("proc/self/mountinfo=") + CgroupMounts;
    const QByteArray slice = "sys/fs/cgroup/user.slice/";
    const QByteArray scope = slice + "kestra.scope/";
    // Kestra in kestra.scope of user.slice: each group's memory.max and memory.current, no file
    // for an empty figure.
    const auto inScope
        = [&](const QByteArray &scopeLimit, const QByteArray &scopeUsage,
              const QByteArray &sliceLimit = "max", const QByteArray &sliceUsage = "5000000000") {
              // The process sits in /user.slice/kestra.scope of the cgroup2 mount from
              // CgroupMounts; a slice limit of "max" reads as no limit.
              QByteArrayList files = {mounts, "proc/self/cgroup=0::/user.slice/kestra.scope\n"};
              const auto add = [&](const QByteArray &file, const QByteArray &figure) {
                  if (!figure.isEmpty())
                      files << file + "=" + figure + "\n";
              };
              add(scope + "memory.max", scopeLimit);
              add(scope + "memory.current", scopeUsage);
              add(slice + "memory.max", sliceLimit);
              add(slice + "memory.current", sliceUsage);
              return files;
          };
    // 9876543 of 16318412 kB are available to the system.
    const qint64 systemFree = qint64(9876543) * 1024;
    // 9876543 kB / 1024 = 9645.06, shown as 9645 Mb: the text the rows expect when the groups set
    // no tighter limit.
    const QString systemText = "9645Mb Free Memory";

    // 100 MiB used of 256 MiB leave 156 MiB, 60.9 % of 256.
    QTest::newRow("a scope limited to 256 MiB")
        << inScope("268435456", "104857600") << qint64(163577856) << 60 << "156Mb Free Memory";
    // 960 MiB used of the slice's 1 GiB leave 64 MiB, a quarter of the scope's 256.
    QTest::newRow("a group above with less room") << inScope("268435456", "104857600", "1073741824",
        "1006632960") << qint64(67108864) << 25 << "64Mb Free Memory";
    QTest::newRow("no limit") << inScope("max", "1000") << systemFree << 60 << systemText;
    // Usage above the limit leaves 0 bytes and 0 %, never a negative amount.
    QTest::newRow("over the limit")
        << inScope("268435456", "300000000") << qint64(0) << 0 << "0Mb Free Memory";
    // A 64 GiB room is more than the 9876543 kB the system has free, so the system's figures
    // stand.
    QTest::newRow("the system has less than the room")
        << inScope("68719476736", "0") << systemFree << 60 << systemText;
    // "256M" and "-1" are not plain numbers, so neither limit counts and the system's figures are
    // used.
    QTest::newRow("figures that are not plain numbers")
        << inScope("256M", "1", "-1") << systemFree << 60 << systemText;
    QTest::newRow("no memory used figure")
        << inScope("268435456", "") << systemFree << 60 << systemText;
    // The process's group is "/", so the files at the top of the mount are its own: 512 MiB - 256
    // MiB = 256 MiB, 50 %.
    QTest::newRow("a container with a cgroup namespace of its own")
        << QByteArrayList {mounts, "proc/self/cgroup=0::/\n",
               "sys/fs/cgroup/memory.max=536870912\n", "sys/fs/cgroup/memory.current=268435456\n"}
        << qint64(268435456) << 50 << "256Mb Free Memory";
    // The mount shows the hierarchy from /docker/abc down: its top is that group.
    QTest::newRow("a mount of part of the hierarchy")
        << QByteArrayList {QByteArray(mounts).replace(
                               " / /sys/fs/cgroup ", " /docker/abc /sys/fs/cgroup "),
               "proc/self/cgroup=0::/docker/abc/app\n", "sys/fs/cgroup/app/memory.max=268435456\n",
               "sys/fs/cgroup/app/memory.current=134217728\n",
               "sys/fs/cgroup/memory.max=1073741824\n", "sys/fs/cgroup/memory.current=1040187392\n"}
        << qint64(33554432) << 12 << "32Mb Free Memory";
    // /user.slice lies outside the mount's root /other, so the memory files present at the top are
    // not used.
    QTest::newRow("a group the mount does not show")
        << QByteArrayList {QByteArray(mounts).replace(
                               " / /sys/fs/cgroup ", " /other /sys/fs/cgroup "),
               "proc/self/cgroup=0::/user.slice\n", "sys/fs/cgroup/memory.max=268435456\n",
               "sys/fs/cgroup/memory.current=0\n"}
        << systemFree << 60 << systemText;
    // The memory controller of cgroup v1, beside others; its top reads unlimited.
    QTest::newRow("cgroup v1")
        << QByteArrayList {"proc/self/mountinfo=22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                           "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
                           "36 32 0:33 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n",
               "proc/self/cgroup=4:memory:/process_api/abc\n1:cpu:/\n0::/\n",
               "sys/fs/cgroup/memory/process_api/abc/memory.limit_in_bytes=268435456\n",
               "sys/fs/cgroup/memory/process_api/abc/memory.usage_in_bytes=104857600\n",
               "sys/fs/cgroup/memory/memory.limit_in_bytes=9223372036854771712\n",
               "sys/fs/cgroup/memory/memory.usage_in_bytes=9245491200\n",
               "sys/fs/cgroup/cpu/memory.limit_in_bytes=1\n",
               "sys/fs/cgroup/cpu/memory.usage_in_bytes=1\n"}
        << qint64(163577856) << 60 << "156Mb Free Memory";
}

// The memory the program may have is held to its control groups' limits.
void TestLinuxSystemResources::memoryUnderGroupLimits()
{
    QFETCH(QByteArrayList, files);
    QFETCH(qint64, freeSpace);
    QFETCH(int, gdi);
    QFETCH(QString, memoryText);

    // file-nr "0 0 100" makes the handle share 100 %, so in every row the system share equals the
    // memory share.
    QTemporaryDir root;
    QVERIFY(writeFiles(root,
        files
            + QByteArrayList {
                "proc/meminfo=" + QByteArray(MemoryInfo), "proc/sys/fs/file-nr=0 0 100\n"}));

    const LinuxSystemResources resources(root.path().toStdString());
    QCOMPARE(resources.GetFreeSpace(), freeSpace);
    QCOMPARE(resources.GetFreeSystemResources(1), gdi);
    QCOMPARE(resources.GetFreeSystemResources(0), gdi);
    // FreeMemoryText turns the free bytes into whole MiB, as in 163577856 bytes reading as 156Mb.
    QCOMPARE(QString::fromStdString(FreeMemoryText(resources)), memoryText);
}

QTEST_GUILESS_MAIN(TestLinuxSystemResources)
#include "tst_linuxsystemresources.moc"
