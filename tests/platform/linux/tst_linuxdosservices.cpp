#include "timeservicestandin.h"

#include "fakes/fakedosdriveletters.h"
#include "platform/linux/linuxdosservices.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <time.h>

Q_DECLARE_METATYPE(DosVersion)
Q_DECLARE_METATYPE(DosDiskFreeSpace)
Q_DECLARE_METATYPE(ClockWriteOutcome::Result)

namespace {

// Clock values seen and written through the seam; the machine's clock is never touched.
struct ClockProbe
{
    timespec now {};
    ClockWriteOutcome systemAnswer;
    std::vector<timespec> writes;

    LinuxDosServices::Clock clock()
    {
        return {[this] { return now; },
            [this](const timespec &moment) {
                writes.push_back(moment);
                return systemAnswer;
            }};
    }
};

// The process's time zone for as long as it lives.
class TimeZone
{
public:
    explicit TimeZone(const char *zone)
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

// The clock value of a moment in UTC.
timespec utc(QDate date, QTime time, long nanoseconds = 0)
{
    return {static_cast<time_t>(QDateTime(date, time, Qt::UTC).toSecsSinceEpoch()), nanoseconds};
}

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

class TestLinuxDosServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void currentDriveAndDirectory_data();
    void currentDriveAndDirectory();
    void selectDriveRemembersEachDrivesDirectory();
    void selectDriveIgnoresDrivesWithoutVolume_data();
    void selectDriveIgnoresDrivesWithoutVolume();
    void changeDirectory_data();
    void changeDirectory();
    void searchPathInDosForm_data();
    void searchPathInDosForm();

    void clockReads();
    void setTimeKeepsTheDate();
    void setDateKeepsTheTime();
    void refusedTimes_data();
    void refusedTimes();
    void refusedDates_data();
    void refusedDates();
    void systemRefusalIsReported_data();
    void systemRefusalIsReported();
    void summerTimeChanges_data();
    void summerTimeChanges();
    void dateIntoTheRepeatedHour();
    void timeServiceWhereTheProcessMayNot_data();
    void timeServiceWhereTheProcessMayNot();

    void versionOfRelease_data();
    void versionOfRelease();
    void diskFreeSpaceOf_data();
    void diskFreeSpaceOf();
    void diskFreeSpaceOfCurrentDrive();
    void flagsStartOffAndKeepWhatIsSet();

private:
    QString place(const QString &below) const { return m_root + QLatin1Char('/') + below; }
    void enter(const QString &below) const { QVERIFY(QDir::setCurrent(place(below))); }
    QString working() const
    {
        const QString current = QDir::currentPath();
        return current == m_root ? QString() : current.mid(m_root.size() + 1);
    }

    QTemporaryDir m_folder;
    QString m_root;
    std::filesystem::path m_startDirectory;
    FakeDosDriveLetters m_drives;
};

void TestLinuxDosServices::initTestCase()
{
    // A zone five hours west of UTC without summer time, so local and UTC differ.
    qputenv("TZ", "EST5");
    tzset();

    QVERIFY(m_folder.isValid());
    m_root = QDir(m_folder.path()).canonicalPath();
    for (const char *folder :
        {"c/DOS", "c/WINDOWS/SYSTEM", "c/usr/bin", "d/TEMP", "d/UTIL", "d/e/x", "dx"})
        QVERIFY(QDir().mkpath(place(QString::fromLatin1(folder))));
    m_drives.mountPoints = {{3, place("c").toStdString()}, {4, place("d").toStdString()},
        {5, place("d/e").toStdString()}, {7, place("g-not-there").toStdString()}};
}

void TestLinuxDosServices::init()
{
    m_startDirectory = std::filesystem::current_path();
}

void TestLinuxDosServices::cleanup()
{
    std::filesystem::current_path(m_startDirectory);
}

void TestLinuxDosServices::currentDriveAndDirectory_data()
{
    QTest::addColumn<QString>("working");
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("directory");
    QTest::newRow("root of C") << "c" << 2 << "";
    QTest::newRow("below C") << "c/WINDOWS/SYSTEM" << 2 << "WINDOWS\\SYSTEM";
    QTest::newRow("root of D") << "d" << 3 << "";
    QTest::newRow("below D") << "d/TEMP" << 3 << "TEMP";
    QTest::newRow("nested volume wins") << "d/e/x" << 4 << "x";
}

void TestLinuxDosServices::currentDriveAndDirectory()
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

void TestLinuxDosServices::selectDriveRemembersEachDrivesDirectory()
{
    enter("c/WINDOWS");
    LinuxDosServices dos(m_drives);
    dos.selectDrive(3);
    QCOMPARE(dos.currentDrive(), 3);
    QCOMPARE(working(), QStringLiteral("d"));
    QCOMPARE(directoryOf(dos, 3), QStringLiteral("WINDOWS"));

    QVERIFY(dos.changeDirectory("\\TEMP"));
    QCOMPARE(working(), QStringLiteral("d/TEMP"));
    dos.selectDrive(2);
    QCOMPARE(working(), QStringLiteral("c/WINDOWS"));
    QCOMPARE(directoryOf(dos, 4), QStringLiteral("TEMP"));
    dos.selectDrive(3);
    QCOMPARE(working(), QStringLiteral("d/TEMP"));
}

void TestLinuxDosServices::selectDriveIgnoresDrivesWithoutVolume_data()
{
    QTest::addColumn<int>("drive");
    QTest::newRow("no volume") << 16;
    QTest::newRow("mount point gone") << 6;
    QTest::newRow("below A") << -1;
    QTest::newRow("past Z") << 26;
}

void TestLinuxDosServices::selectDriveIgnoresDrivesWithoutVolume()
{
    QFETCH(int, drive);
    enter("c/DOS");
    LinuxDosServices dos(m_drives);
    dos.selectDrive(drive);
    QCOMPARE(dos.currentDrive(), 2);
    QCOMPARE(working(), QStringLiteral("c/DOS"));
}

void TestLinuxDosServices::changeDirectory_data()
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
    QTest::newRow("never above the root") << "\\..\\d" << false << "c/WINDOWS"
                                          << "";
    QTest::newRow("never above the root behind a NUL")
        << QString::fromLatin1("\\..\0x", 5) << false << "c/WINDOWS"
        << "";
    QTest::newRow("the path ends at a NUL")
        << QString::fromLatin1("SYSTEM\0\\..", 10) << true << "c/WINDOWS/SYSTEM"
        << "";
    QTest::newRow("missing") << "\\MISSING" << false << "c/WINDOWS"
                             << "";
    QTest::newRow("other drive keeps the working directory") << "D:\\TEMP" << true << "c/WINDOWS"
                                                             << "TEMP";
    QTest::newRow("other drive, relative") << "d:UTIL" << true << "c/WINDOWS"
                                           << "UTIL";
    QTest::newRow("drive without volume") << "Q:\\X" << false << "c/WINDOWS"
                                          << "";
    QTest::newRow("drive alone") << "C:" << false << "c/WINDOWS"
                                 << "";
    QTest::newRow("empty") << "" << false << "c/WINDOWS"
                           << "";
}

void TestLinuxDosServices::changeDirectory()
{
    QFETCH(QString, path);
    QFETCH(bool, changed);
    QFETCH(QString, working);
    QFETCH(QString, directoryOfD);
    enter("c/WINDOWS");
    LinuxDosServices dos(m_drives);
    QCOMPARE(dos.changeDirectory(path.toStdString()), changed);
    QCOMPARE(this->working(), working);
    QCOMPARE(dos.currentDrive(), 2);
    QCOMPARE(directoryOf(dos, 4), directoryOfD);
}

void TestLinuxDosServices::searchPathInDosForm_data()
{
    QTest::addColumn<bool>("rootIsC");
    QTest::addColumn<QString>("linuxPath");
    QTest::addColumn<QString>("dosPath");
    QTest::newRow("C is the root") << true << "/usr/bin:/bin"
                                   << "C:\\usr\\bin;C:\\bin";
    QTest::newRow("several drives") << false << "@/c/usr/bin:@/d/e/x:@/d:@/d/TEMP/"
                                    << "C:\\usr\\bin;E:\\x;D:\\;D:\\TEMP";
    QTest::newRow("empty and relative entries") << false << ":@/c/DOS::tools/bin"
                                                << ";C:\\DOS;;tools\\bin";
}

void TestLinuxDosServices::searchPathInDosForm()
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

void TestLinuxDosServices::clockReads()
{
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5), 370'000'000);
    LinuxDosServices dos(m_drives, probe.clock());
    const DosDate date = dos.date();
    QCOMPARE(date.year, 1996);
    QCOMPARE(date.month, 3);
    QCOMPARE(date.day, 7);
    const DosTime time = dos.time();
    QCOMPARE(time.hour, 9);
    QCOMPARE(time.minute, 5);
    QCOMPARE(time.second, 0);
    QCOMPARE(time.hundredths, 37);
}

void TestLinuxDosServices::setTimeKeepsTheDate()
{
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 8), QTime(2, 0), 370'000'000); // 7 March, 21:00 local
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setTime(12, 30, 45, 99));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    const timespec expected = utc(QDate(1996, 3, 7), QTime(17, 30, 45), 990'000'000);
    QCOMPARE(probe.writes.front().tv_sec, expected.tv_sec);
    QCOMPARE(probe.writes.front().tv_nsec, expected.tv_nsec);
}

void TestLinuxDosServices::setDateKeepsTheTime()
{
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5, 0), 370'000'000);
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setDate(1996, 12, 31));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    const timespec expected = utc(QDate(1996, 12, 31), QTime(14, 5, 0), 370'000'000);
    QCOMPARE(probe.writes.front().tv_sec, expected.tv_sec);
    QCOMPARE(probe.writes.front().tv_nsec, expected.tv_nsec);
}

void TestLinuxDosServices::refusedTimes_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("hundredths");
    QTest::newRow("hour 24") << 24 << 0 << 0 << 0;
    QTest::newRow("hour 25") << 25 << 0 << 0 << 0;
    QTest::newRow("minute 60") << 12 << 60 << 0 << 0;
    QTest::newRow("second 60") << 12 << 0 << 60 << 0;
    QTest::newRow("hundredths 100") << 12 << 0 << 0 << 100;
    QTest::newRow("negative") << -1 << 0 << 0 << 0;
}

void TestLinuxDosServices::refusedTimes()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, hundredths);
    ClockProbe probe;
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(!dos.setTime(hour, minute, second, hundredths));
    QVERIFY(probe.writes.empty());
}

void TestLinuxDosServices::refusedDates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("first day DOS knows") << 1980 << 1 << 1 << true;
    QTest::newRow("last day DOS knows") << 2099 << 12 << 31 << true;
    QTest::newRow("leap day") << 1996 << 2 << 29 << true;
    QTest::newRow("before 1980") << 1979 << 12 << 31 << false;
    QTest::newRow("after 2099") << 2100 << 1 << 1 << false;
    QTest::newRow("two-digit year") << 96 << 12 << 31 << false;
    QTest::newRow("month 13") << 1996 << 13 << 1 << false;
    QTest::newRow("day 0") << 1996 << 1 << 0 << false;
    QTest::newRow("no leap day") << 1997 << 2 << 29 << false;
    QTest::newRow("April 31") << 1996 << 4 << 31 << false;
}

void TestLinuxDosServices::refusedDates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, accepted);
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5));
    LinuxDosServices dos(m_drives, probe.clock());
    QCOMPARE(dos.setDate(year, month, day), accepted);
    QCOMPARE(probe.writes.size(), accepted ? std::size_t(1) : std::size_t(0));
}

void TestLinuxDosServices::systemRefusalIsReported_data()
{
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<QString>("detail");
    QTest::newRow("not permitted") << ClockWriteOutcome::NotPermitted << "Operation not permitted";
    QTest::newRow("not authorized") << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("no time service") << ClockWriteOutcome::NoTimeService << "";
}

void TestLinuxDosServices::systemRefusalIsReported()
{
    QFETCH(ClockWriteOutcome::Result, result);
    QFETCH(QString, detail);
    const ClockWriteOutcome answer {result, detail.toStdString()};
    ClockProbe probe;
    probe.systemAnswer = answer;
    LinuxDosServices dos(m_drives, probe.clock());
    QCOMPARE(dos.lastClockWrite(), ClockWriteOutcome {});
    QVERIFY(!dos.setTime(12, 0, 0, 0));
    QVERIFY(dos.lastClockWrite() == answer);
    QVERIFY(!dos.setDate(1996, 12, 31));
    QVERIFY(dos.lastClockWrite() == answer);
    QCOMPARE(probe.writes.size(), std::size_t(2));

    // DOS's own refusal comes before the system is asked.
    QVERIFY(!dos.setTime(24, 0, 0, 0));
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::NotATime);
    QVERIFY(!dos.setDate(1997, 2, 29));
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::NotATime);
    QCOMPARE(probe.writes.size(), std::size_t(2));

    probe.systemAnswer = {};
    QVERIFY(dos.setTime(12, 0, 0, 0));
    QCOMPARE(dos.lastClockWrite(), ClockWriteOutcome {});
}

void TestLinuxDosServices::summerTimeChanges_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("set");
    // Nothing when the time does not occur that day.
    QTest::addColumn<QDateTime>("written");
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute), Qt::UTC);
    };
    // Berlin: summer time (UTC+2) ends on 27 October 2024 at 03:00, when the clocks show
    // 02:00 to 03:00 a second time in winter time (UTC+1); it begins on 31 March at 02:00,
    // when they jump to 03:00.
    QTest::newRow("repeated hour, first pass")
        << at(10, 27, 0, 50) << QTime(2, 55) << at(10, 27, 0, 55);
    QTest::newRow("repeated hour, second pass")
        << at(10, 27, 1, 50) << QTime(2, 55) << at(10, 27, 1, 55);
    QTest::newRow("repeated hour, a little back on the second pass")
        << at(10, 27, 1, 10) << QTime(2, 5) << at(10, 27, 1, 5);
    QTest::newRow("repeated hour from just before it")
        << at(10, 26, 23, 58) << QTime(2, 30) << at(10, 27, 0, 30);
    QTest::newRow("repeated hour from well after it")
        << at(10, 27, 10, 0) << QTime(2, 30) << at(10, 27, 1, 30);
    QTest::newRow("after the change") << at(10, 27, 1, 50) << QTime(3, 10) << at(10, 27, 2, 10);
    QTest::newRow("skipped hour") << at(3, 31, 0, 30) << QTime(2, 30) << QDateTime();
    QTest::newRow("just after the skipped hour")
        << at(3, 31, 0, 30) << QTime(3, 0) << at(3, 31, 1, 0);
    QTest::newRow("just before the skipped hour")
        << at(3, 31, 0, 30) << QTime(1, 59) << at(3, 31, 0, 59);
    QTest::newRow("an ordinary summer day") << at(7, 1, 12, 0) << QTime(14, 7) << at(7, 1, 12, 7);
    QTest::newRow("an ordinary winter day") << at(1, 15, 12, 0) << QTime(14, 7) << at(1, 15, 13, 7);
}

void TestLinuxDosServices::summerTimeChanges()
{
    QFETCH(QDateTime, now);
    QFETCH(QTime, set);
    QFETCH(QDateTime, written);
    const TimeZone berlin("Europe/Berlin");
    ClockProbe probe;
    probe.now = {static_cast<time_t>(now.toSecsSinceEpoch()), 0};
    LinuxDosServices dos(m_drives, probe.clock());
    const bool accepted = dos.setTime(set.hour(), set.minute(), 0, 0);
    QCOMPARE(accepted, written.isValid());
    if (!written.isValid()) {
        QVERIFY(probe.writes.empty());
        QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::NoSuchLocalTime);
        return;
    }
    QCOMPARE(probe.writes.size(), std::size_t(1));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(probe.writes.front().tv_sec, Qt::UTC), written);
}

void TestLinuxDosServices::dateIntoTheRepeatedHour()
{
    const TimeZone berlin("Europe/Berlin");
    ClockProbe probe;
    // 02:30 summer time on the day before the change: the 27th's first 02:30 is the nearer.
    probe.now = utc(QDate(2024, 10, 26), QTime(0, 30));
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setDate(2024, 10, 27));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    QCOMPARE(probe.writes.front().tv_sec, utc(QDate(2024, 10, 27), QTime(0, 30)).tv_sec);
}

void TestLinuxDosServices::timeServiceWhereTheProcessMayNot_data()
{
    QTest::addColumn<ClockWriteOutcome::Result>("direct");
    QTest::addColumn<bool>("serviceRuns");
    QTest::addColumn<bool>("automaticSync");
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<bool>("serviceAsked");
    QTest::newRow("set directly") << ClockWriteOutcome::Set << true << false
                                  << ClockWriteOutcome::Set << false;
    QTest::newRow("not permitted, the service sets it")
        << ClockWriteOutcome::NotPermitted << true << false << ClockWriteOutcome::Set << true;
    QTest::newRow("not permitted, synchronisation on")
        << ClockWriteOutcome::NotPermitted << true << true << ClockWriteOutcome::AutomaticTimeSync
        << true;
    QTest::newRow("not permitted, no service") << ClockWriteOutcome::NotPermitted << false << false
                                               << ClockWriteOutcome::NoTimeService << false;
    QTest::newRow("other failure, the service is not asked")
        << ClockWriteOutcome::Failed << true << false << ClockWriteOutcome::Failed << false;
}

void TestLinuxDosServices::timeServiceWhereTheProcessMayNot()
{
    QFETCH(ClockWriteOutcome::Result, direct);
    QFETCH(bool, serviceRuns);
    QFETCH(bool, automaticSync);
    QFETCH(ClockWriteOutcome::Result, result);
    QFETCH(bool, serviceAsked);
    TimeServiceStandIn standIn;
    QVERIFY(!standIn.busAddress().isEmpty());
    if (serviceRuns)
        QVERIFY(standIn.startService(automaticSync));
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5, 0), 370'000'000); // 09:05:00.37 local
    probe.systemAnswer = {direct, {}};
    LinuxDosServices dos(m_drives,
        LinuxDosServices::Clock::withTimeService(
            probe.clock(), [&standIn] { return standIn.connection(); }));
    QCOMPARE(
        dos.setTime(8, 4, 30, 50) ? ClockWriteOutcome::Set : dos.lastClockWrite().result, result);
    QCOMPARE(dos.lastClockWrite().result, result);
    QCOMPARE(probe.writes.size(), std::size_t(1));
    if (!serviceRuns)
        return;
    const QList<QVariantList> calls = standIn.setTimeCalls();
    QCOMPARE(calls.size(), serviceAsked ? 1 : 0);
    if (serviceAsked) {
        // From 09:05:00.37 to 08:04:30.50, as a distance.
        const qlonglong offset = -(60LL * 60 + 30) * 1'000'000 + 130'000;
        QCOMPARE(calls.front(), QVariantList({QVariant::fromValue(offset), true, true}));
    }
}

void TestLinuxDosServices::versionOfRelease_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<DosVersion>("version");
    QTest::newRow("Debian") << "6.1.0-18-amd64" << DosVersion {6, 1};
    QTest::newRow("two-digit minor") << "5.15.0-91-generic" << DosVersion {5, 15};
    QTest::newRow("no patch level") << "6.12" << DosVersion {6, 12};
    QTest::newRow("major alone") << "4" << DosVersion {4, 0};
    QTest::newRow("minor not a number") << "3.x" << DosVersion {3, 0};
    QTest::newRow("no number") << "linux" << DosVersion {0, 0};
    QTest::newRow("empty") << "" << DosVersion {0, 0};
}

void TestLinuxDosServices::versionOfRelease()
{
    QFETCH(QString, release);
    QFETCH(DosVersion, version);
    const std::string text = release.toStdString();
    const DosVersion read = LinuxDosServices::versionOfRelease(text);
    QCOMPARE(read.major, version.major);
    QCOMPARE(read.minor, version.minor);
}

void TestLinuxDosServices::diskFreeSpaceOf_data()
{
    constexpr unsigned long long MiB = 1024 * 1024;
    QTest::addColumn<unsigned long long>("total");
    QTest::addColumn<unsigned long long>("free");
    QTest::addColumn<DosDiskFreeSpace>("space");
    QTest::newRow("empty volume") << 0ULL << 0ULL << DosDiskFreeSpace {1, 0, 512, 0};
    QTest::newRow("10 MiB") << 10 * MiB << 4 * MiB << DosDiskFreeSpace {1, 8192, 512, 20480};
    QTest::newRow("65536 sectors need two-sector clusters")
        << 32 * MiB << 32 * MiB << DosDiskFreeSpace {2, 32768, 512, 32768};
    QTest::newRow("part of a cluster is not counted")
        << 64 * MiB << 1535ULL << DosDiskFreeSpace {4, 0, 512, 32768};
    QTest::newRow("1 GiB") << 1024 * MiB << 100 * MiB << DosDiskFreeSpace {64, 3200, 512, 32768};
    QTest::newRow("2 GiB is held at 65535 clusters")
        << 2048 * MiB << 2048 * MiB << DosDiskFreeSpace {64, 65535, 512, 65535};
    QTest::newRow("1 TiB") << 1024 * 1024 * MiB << 100 * MiB
                           << DosDiskFreeSpace {64, 3200, 512, 65535};
}

void TestLinuxDosServices::diskFreeSpaceOf()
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

void TestLinuxDosServices::diskFreeSpaceOfCurrentDrive()
{
    enter("d/TEMP");
    LinuxDosServices dos(m_drives);
    const DosDiskFreeSpace space = dos.diskFreeSpace();
    QCOMPARE(space.bytesPerSector, std::uint16_t(512));
    QVERIFY(space.sectorsPerCluster >= 1 && space.sectorsPerCluster <= 64);
    QCOMPARE(space.sectorsPerCluster & (space.sectorsPerCluster - 1), 0);
    QVERIFY(space.freeClusters <= space.totalClusters);

    // A working directory under no lettered volume has no drive to report on.
    enter("dx");
    QCOMPARE(dos.diskFreeSpace().sectorsPerCluster, DosDiskFreeSpace::InvalidDrive);
}

void TestLinuxDosServices::flagsStartOffAndKeepWhatIsSet()
{
    LinuxDosServices dos(m_drives);
    QVERIFY(!dos.ctrlBreak());
    QVERIFY(!dos.verify());
    dos.setCtrlBreak(true);
    QVERIFY(dos.ctrlBreak());
    QVERIFY(!dos.verify());
    dos.setVerify(true);
    dos.setCtrlBreak(false);
    QVERIFY(!dos.ctrlBreak());
    QVERIFY(dos.verify());
}

QTEST_GUILESS_MAIN(TestLinuxDosServices)
#include "tst_linuxdosservices.moc"
