#include "platform/linux/linuxsystemresources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char MemoryInfo[] = R"(MemTotal:       16318412 kB
MemFree:         1234567 kB
MemAvailable:    9876543 kB
Buffers:          345678 kB
HugePages_Total:       0
)";

} // namespace

class TestLinuxSystemResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resources_data();
    void resources();
};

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
    QTest::newRow("handle table nearly full")
        << QByteArray(MemoryInfo) << QByteArray("9000\t0\t10000\n") << qint64(9876543) * 1024 << 10
        << 60 << 10;
    QTest::newRow("unused handles count as free")
        << QByteArray(MemoryInfo) << QByteArray("9000\t500\t10000\n") << qint64(9876543) * 1024
        << 15 << 60 << 15;
    QTest::newRow("no handle table")
        << QByteArray(MemoryInfo) << QByteArray() << qint64(9876543) * 1024 << 0 << 60 << 0;
    QTest::newRow("no memory figures")
        << QByteArray() << QByteArray("100 0 1000\n") << qint64(0) << 0 << 0 << 90;
    QTest::newRow("all memory free")
        << QByteArray("MemTotal: 4000 kB\nMemAvailable: 4000 kB\n") << QByteArray("0 0 100\n")
        << qint64(4096000) << 100 << 100 << 100;
    QTest::newRow("no total") << QByteArray("MemAvailable: 4000 kB\n") << QByteArray("0 0 100\n")
                              << qint64(4096000) << 0 << 0 << 100;
    QTest::newRow("garbled") << QByteArray("MemTotal: lots\nMemAvailable: -5 kB\n")
                             << QByteArray("x y z\n") << qint64(0) << 0 << 0 << 0;
    // Only digits are a number: a sign or a letter makes the figure unknown, never wrapped.
    QTest::newRow("negative handle maximum") << QByteArray(MemoryInfo) << QByteArray("100\t0\t-1\n")
                                             << qint64(9876543) * 1024 << 0 << 60 << 0;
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
    QCOMPARE(resources.GetFreeSystemResources(3), 0);
    QCOMPARE(resources.GetFreeSystemResources(-1), 0);
}

QTEST_GUILESS_MAIN(TestLinuxSystemResources)
#include "tst_linuxsystemresources.moc"
