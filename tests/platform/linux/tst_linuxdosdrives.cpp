/*
 * Drive handling of LinuxDosServices is checked against the fixture's folder tree. Each case calls
 * enter() to set the working directory and builds the service over m_drives. It then reads or
 * changes drives and directories, translates PATH, or turns byte counts into DOS free-space
 * figures. currentDrive() and selectDrive() number drives from zero (2 is C), while
 * currentDirectory() and the mountPoints table number them from one (3 is C), so the tests add one
 * between them. Directories are reported relative to the drive's root, backslash-separated and
 * without a leading backslash, so a root reads as an empty string.
 */
#include "linuxdosfixture.h"

#include "platform/linux/linuxdosservices.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(DosDiskFreeSpace)

namespace {

// Returns the value of the first "NAME=value" entry. Matching on the name plus '=' keeps PATH from
// matching a longer name that begins with it. An absent name yields "(missing)", which no expected
// value equals, so the comparison fails instead of quietly matching an empty value.
std::string environmentValue(const std::vector<std::string> &entries, const std::string &name)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
        [&](const std::string &entry) { return entry.starts_with(name + "="); });
    return found == entries.end() ? std::string("(missing)") : found->substr(name.size() + 1);
}

QString directoryOf(const LinuxDosServices &dos, int driveNumber)
{
    return QString::fromStdString(dos.currentDirectory(driveNumber).value_or("(none)"));
}

} // namespace

class TestLinuxDosDrives : public LinuxDosFixture
{
    Q_OBJECT

private Q_SLOTS:
    void currentDriveAndDirectory_data();
    void currentDriveAndDirectory();
    void selectDriveRemembersEachDrivesDirectory();
    void selectDriveIgnoresDrivesWithoutVolume_data();
    void selectDriveIgnoresDrivesWithoutVolume();
    void changeDirectory_data();
    void changeDirectory();
    void searchPathInDosForm_data();
    void searchPathInDosForm();
    void diskFreeSpaceOf_data();
    void diskFreeSpaceOf();
    void diskFreeSpaceOfCurrentDrive();
    void spaceIsOfTheCurrentDrive_data();
    void spaceIsOfTheCurrentDrive();
};

void TestLinuxDosDrives::currentDriveAndDirectory_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("directory");
    QTest::newRow("root of C") << "c" << 2 << "";
    QTest::newRow("below C") << "c/WINDOWS/SYSTEM" << 2 << "WINDOWS\\SYSTEM";
    QTest::newRow("root of D") << "d" << 3 << "";
    QTest::newRow("below D") << "d/TEMP" << 3 << "TEMP";
    // d/e is E's own mount point inside D's folder, so the deepest mount point holding the working
    // directory chooses the drive. The result is E (4) with directory x, not D with e\x.
    QTest::newRow("nested volume wins") << "d/e/x" << 4 << "x";
}

void TestLinuxDosDrives::currentDriveAndDirectory()
{
    QFETCH(QString, working);
    QFETCH(int, drive);
    QFETCH(QString, directory);
    enter(working);
    LinuxDosServices dos(m_drives);
    QCOMPARE(dos.currentDrive(), drive);
    QCOMPARE(directoryOf(dos, drive + 1), directory);
    QVERIFY(!dos.currentDirectory(1));
    QVERIFY(!dos.currentDirectory(27));
}

void TestLinuxDosDrives::selectDriveRemembersEachDrivesDirectory()
{
    enter("c/WINDOWS");
    LinuxDosServices dos(m_drives);
    // Switching from C to D starts D at its root and moves the process working directory there,
    // while C (one-based 3) keeps WINDOWS.
    dos.selectDrive(3);
    QCOMPARE(dos.currentDrive(), 3);
    QCOMPARE(working(), QStringLiteral("d"));
    QCOMPARE(directoryOf(dos, 3), QStringLiteral("WINDOWS"));

    QVERIFY(dos.changeDirectory("\\TEMP"));
    QCOMPARE(working(), QStringLiteral("d/TEMP"));
    // Back on C, the working directory returns to C's remembered WINDOWS, and D (one-based 4)
    // still holds TEMP for the next switch.
    dos.selectDrive(2);
    QCOMPARE(working(), QStringLiteral("c/WINDOWS"));
    QCOMPARE(directoryOf(dos, 4), QStringLiteral("TEMP"));
    dos.selectDrive(3);
    QCOMPARE(working(), QStringLiteral("d/TEMP"));
}

void TestLinuxDosDrives::selectDriveIgnoresDrivesWithoutVolume_data()
{
    QTest::addColumn<int>("drive");
    QTest::newRow("no volume") << 16;
    QTest::newRow("mount point gone") << 6;
    QTest::newRow("below A") << -1;
    QTest::newRow("past Z") << 26;
}

void TestLinuxDosDrives::selectDriveIgnoresDrivesWithoutVolume()
{
    QFETCH(int, drive);
    enter("c/DOS");
    LinuxDosServices dos(m_drives);
    dos.selectDrive(drive);
    QCOMPARE(dos.currentDrive(), 2);
    QCOMPARE(working(), QStringLiteral("c/DOS"));
}

void TestLinuxDosDrives::changeDirectory_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("directoryOfD");
    QTest::newRow("from the root") << "\\DOS" << true << "c/DOS"
                                   << "";
    QTest::newRow("with the drive") << "C:\\DOS" << true << "c/DOS"
                                    << "";
    QTest::newRow("relative") << "SYSTEM" << true << "c/WINDOWS/SYSTEM"
                              << "";
    QTest::newRow("up and across") << "..\\DOS" << true << "c/DOS"
                                   << "";
    QTest::newRow("up to the root") << ".." << true << "c"
                                    << "";
    QTest::newRow("forward slashes and a trailing one") << "/usr/bin/" << true << "c/usr/bin"
                                                        << "";
    // A .. at a drive's root fails the whole change rather than stopping at the root, so nothing
    // moves.
    QTest::newRow("never above the root") << "\\..\\d" << false << "c/WINDOWS"
                                          << "";
    // fromLatin1 with an explicit length keeps the NUL, and toStdString() carries it into the
    // std::string. The path is read only up to the NUL, which leaves \.. and still fails.
    QTest::newRow("never above the root behind a NUL")
        << QString::fromLatin1("\\..\0x", 5) << false << "c/WINDOWS"
        << "";
    QTest::newRow("the path ends at a NUL")
        << QString::fromLatin1("SYSTEM\0\\..", 10) << true << "c/WINDOWS/SYSTEM"
        << "";
    QTest::newRow("missing") << "\\MISSING" << false << "c/WINDOWS"
                             << "";
    // A path on another drive sets only that drive's remembered directory; the current drive and
    // the working directory stay on C.
    QTest::newRow("other drive keeps the working directory") << "D:\\TEMP" << true << "c/WINDOWS"
                                                             << "TEMP";
    QTest::newRow("other drive, relative") << "d:UTIL" << true << "c/WINDOWS"
                                           << "UTIL";
    QTest::newRow("drive without volume") << "Q:\\X" << false << "c/WINDOWS"
                                          << "";
    QTest::newRow("drive alone") << "C:" << false << "c/WINDOWS"
                                 << "";
    // The colon is the second character, though the third byte: no drive, no folder of the name.
    QTest::newRow("a letter outside ASCII names no drive") << "é:" << false << "c/WINDOWS"
                                                           << "";
    QTest::newRow("empty") << "" << false << "c/WINDOWS"
                           << "";
}

void TestLinuxDosDrives::changeDirectory()
{
    QFETCH(QString, path);
    QFETCH(bool, changed);
    QFETCH(QString, working);
    QFETCH(QString, directoryOfD);
    enter("c/WINDOWS");
    LinuxDosServices dos(m_drives);
    QCOMPARE(dos.changeDirectory(path.toStdString()), changed);
    // this-> is needed because the fetched QString named working hides the fixture's working()
    // method.
    QCOMPARE(this->working(), working);
    QCOMPARE(dos.currentDrive(), 2);
    QCOMPARE(directoryOf(dos, 4), directoryOfD);
}

void TestLinuxDosDrives::searchPathInDosForm_data()
{
    QTest::addColumn<bool>("rootIsC");
    QTest::addColumn<QString>("linuxPath");
    QTest::addColumn<QString>("dosPath");
    QTest::newRow("C is the root") << true << "/usr/bin:/bin"
                                   << "C:\\usr\\bin;C:\\bin";
    // '@' becomes the fixture root before the call. A nested mount wins again (@/d/e/x gives
    // E:\x), a mount point itself gives the root D:\, and a trailing slash is dropped.
    QTest::newRow("several drives") << false << "@/c/usr/bin:@/d/e/x:@/d:@/d/TEMP/"
                                    << "C:\\usr\\bin;E:\\x;D:\\;D:\\TEMP";
    // Empty entries survive between the semicolons, and a relative entry gets only the separator
    // change, with no drive letter.
    QTest::newRow("empty and relative entries") << false << ":@/c/DOS::tools/bin"
                                                << ";C:\\DOS;;tools\\bin";
}

void TestLinuxDosDrives::searchPathInDosForm()
{
    QFETCH(bool, rootIsC);
    QFETCH(QString, linuxPath);
    QFETCH(QString, dosPath);
    FakeDosDriveLetters drives = m_drives;
    if (rootIsC)
        drives.mountPoints.insert_or_assign(3, std::string("/"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", linuxPath.replace(QLatin1Char('@'), m_root).toUtf8());
    qputenv("KESTRA_OTHER_ENTRY", "/usr/bin:/bin");
    const std::vector<std::string> entries = LinuxDosServices(drives).environment();
    qputenv("PATH", savedPath);
    qunsetenv("KESTRA_OTHER_ENTRY");
    QCOMPARE(QString::fromStdString(environmentValue(entries, "PATH")), dosPath);
    QCOMPARE(QString::fromStdString(environmentValue(entries, "KESTRA_OTHER_ENTRY")),
        QStringLiteral("/usr/bin:/bin"));
}

void TestLinuxDosDrives::diskFreeSpaceOf_data()
{
    constexpr unsigned long long MiB = 1024 * 1024;
    QTest::addColumn<unsigned long long>("total");
    QTest::addColumn<unsigned long long>("free");
    QTest::addColumn<DosDiskFreeSpace>("space");
    // bytesPerSector is 512 in every row. The rows expect the smallest power-of-two sectors per
    // cluster, up to 64, that keeps the total at or under 65535 clusters.
    QTest::newRow("empty volume") << 0ULL << 0ULL << DosDiskFreeSpace {1, 0, 512, 0};
    QTest::newRow("10 MiB") << 10 * MiB << 4 * MiB << DosDiskFreeSpace {1, 8192, 512, 20480};
    // 32 MiB is 65536 sectors, one past 65535, so clusters grow to two sectors and the count
    // halves to 32768.
    QTest::newRow("65536 sectors need two-sector clusters")
        << 32 * MiB << 32 * MiB << DosDiskFreeSpace {2, 32768, 512, 32768};
    // 64 MiB is 131072 sectors, so four sectors per cluster give 32768 clusters. 1535 free bytes
    // are less than one 2048-byte cluster and round down to 0.
    QTest::newRow("part of a cluster is not counted")
        << 64 * MiB << 1535ULL << DosDiskFreeSpace {4, 0, 512, 32768};
    QTest::newRow("1 GiB") << 1024 * MiB << 100 * MiB << DosDiskFreeSpace {64, 3200, 512, 32768};
    // At 64 sectors per cluster, 2 GiB would be 65536 clusters. No larger cluster is allowed, so
    // total and free are both clamped to 65535.
    QTest::newRow("2 GiB is held at 65535 clusters")
        << 2048 * MiB << 2048 * MiB << DosDiskFreeSpace {64, 65535, 512, 65535};
    QTest::newRow("1 TiB") << 1024 * 1024 * MiB << 100 * MiB
                           << DosDiskFreeSpace {64, 3200, 512, 65535};
}

void TestLinuxDosDrives::diskFreeSpaceOf()
{
    QFETCH(unsigned long long, total);
    QFETCH(unsigned long long, free);
    QFETCH(DosDiskFreeSpace, space);
    const DosDiskFreeSpace read = LinuxDosServices::diskFreeSpaceOf(total, free);
    QCOMPARE(read.sectorsPerCluster, space.sectorsPerCluster);
    QCOMPARE(read.freeClusters, space.freeClusters);
    QCOMPARE(read.bytesPerSector, space.bytesPerSector);
    QCOMPARE(read.totalClusters, space.totalClusters);
}

void TestLinuxDosDrives::diskFreeSpaceOfCurrentDrive()
{
    enter("d/TEMP");
    LinuxDosServices dos(m_drives);
    const DosDiskFreeSpace space = dos.diskFreeSpace();
    QCOMPARE(space.bytesPerSector, std::uint16_t(512));
    QVERIFY(space.sectorsPerCluster >= 1 && space.sectorsPerCluster <= 64);
    // A power of two has a single set bit, so x & (x - 1) is 0: 8 & 7 is 0, while 6 & 5 is 4.
    QCOMPARE(space.sectorsPerCluster & (space.sectorsPerCluster - 1), 0);
    QVERIFY(space.freeClusters <= space.totalClusters);
}

void TestLinuxDosDrives::spaceIsOfTheCurrentDrive_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<bool>("removeWorking");
    QTest::addColumn<int>("drive");
    // drive is the zero-based drive expected to be current. The dx row begins with d but lies
    // beside D's folder, not inside it, so a shared name prefix must not choose D.
    QTest::newRow("below D") << "d/TEMP" << false << 3;
    QTest::newRow("nested volume") << "d/e/x" << false << 4;
    // C stands in as the current drive: its space is the one reported.
    QTest::newRow("under no lettered volume") << "dx" << false << 2;
    QTest::newRow("working folder deleted") << "d/UTIL/gone" << true << 2;
}

void TestLinuxDosDrives::spaceIsOfTheCurrentDrive()
{
    QFETCH(QString, working);
    QFETCH(bool, removeWorking);
    QFETCH(int, drive);
    QVERIFY(QDir().mkpath(place(working)));
    enter(working);
    // Removing the folder only after enter() leaves the process inside a deleted folder; in the
    // other order there would be nothing to enter.
    if (removeWorking)
        QVERIFY(QDir().rmdir(place(working)));
    LinuxDosServices dos(m_drives);
    QCOMPARE(dos.currentDrive(), drive);
    QVERIFY(dos.currentDirectory(drive + 1));
    const DosDiskFreeSpace space = dos.diskFreeSpace();
    QVERIFY(space.sectorsPerCluster != DosDiskFreeSpace::InvalidDrive);
    // The expectation comes from the current drive's one-based mount point. Free clusters are not
    // compared because free space can change between the two reads.
    const std::filesystem::space_info onDisk
        = std::filesystem::space(m_drives.mountPoints.at(drive + 1));
    const DosDiskFreeSpace expected
        = LinuxDosServices::diskFreeSpaceOf(onDisk.capacity, onDisk.available);
    QCOMPARE(space.sectorsPerCluster, expected.sectorsPerCluster);
    QCOMPARE(space.totalClusters, expected.totalClusters);
}

QTEST_GUILESS_MAIN(TestLinuxDosDrives)
#include "tst_linuxdosdrives.moc"
