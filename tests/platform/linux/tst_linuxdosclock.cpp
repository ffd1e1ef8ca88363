/*
 * Tests how LinuxDosServices reads and sets the clock for DOS date and time calls, reaching the
 * clock only through a Clock made of a read function and a write function. ClockProbe supplies
 * both: it hands back a fixed timespec and records each write, answering with a chosen
 * ClockWriteOutcome, so each test can check the exact UTC moment requested and what lastClockWrite
 * reports. TimeZone switches the process's TZ for one test and restores it, so the summer-time
 * rows run under Berlin, New York and Lord Howe rules. Elsewhere the expected values put local
 * time five hours behind UTC. The last two tests wrap the probe with a time service from
 * TimeServiceStandIn, which is asked only when a direct write is not permitted.
 */
#include "linuxdosfixture.h"
#include "timeservicestandin.h"

#include "platform/linux/linuxdosservices.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <time.h>

// Lets the Result enum be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ClockWriteOutcome::Result)

namespace {

// Clock values seen and written through the seam; the machine's clock is never touched.
struct ClockProbe
{
    // The moment the read function returns; it stays zero unless a test sets it, and it does not
    // advance on its own.
    timespec now {};
    // Returned for every write, so a default outcome makes every write succeed and a failing one
    // makes every write fail.
    ClockWriteOutcome systemAnswer;
    // Each moment handed to the write function, in order, including writes the probe then refuses.
    std::vector<timespec> writes;

    // Both lambdas capture this, so the probe must outlive the LinuxDosServices built from the
    // returned Clock.
    LinuxDosServices::Clock clock()
    {
        // Reads now at call time rather than copying it, so a test may change now after the
        // services are built.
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
    // Remembers whether TZ was set at all, so an unset TZ is unset again on exit rather than left
    // set to an empty value.
    explicit TimeZone(const char *zone)
        : m_saved(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ; without it, local-time conversions would keep the
        // old zone.
        tzset();
    }
    ~TimeZone()
    {
        // Restores TZ and calls tzset again, so later tests see the zone they started with.
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Copying is barred, because two copies would each restore TZ on destruction.
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet;
};

// The clock value of a moment in UTC.
timespec utc(QDate date, QTime time, long nanoseconds = 0)
{
    // For example, 7 March 1996 14:05 UTC with 370'000'000 gives that day's seconds since the
    // epoch and tv_nsec 370'000'000; the local zone plays no part.
    return {static_cast<time_t>(QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch()),
        nanoseconds};
}

} // namespace

class TestLinuxDosClock : public LinuxDosFixture
{
    Q_OBJECT

public:
    TestLinuxDosClock()
    {
        // The summer-time rows read the zones' rules; the refusal rows ask a stand-in time service.
        requireFile("/usr/share/zoneinfo/Europe/Berlin", "tzdata");
        TimeServiceStandIn::requireTools();
    }

private Q_SLOTS:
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
    void dateIntoASkippedTime_data();
    void dateIntoASkippedTime();
    void timeServiceWhereTheProcessMayNot_data();
    void timeServiceWhereTheProcessMayNot();
    void chosenTimeHoweverLongThePassword_data();
    void chosenTimeHoweverLongThePassword();
};

void TestLinuxDosClock::clockReads()
{
    // 14:05:00.37 UTC reads as 09:05:00.37 local. The nanoseconds are cut to hundredths:
    // 370'000'000 becomes 37.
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

void TestLinuxDosClock::setTimeKeepsTheDate()
{
    ClockProbe probe;
    // Local and UTC dates differ here, so this shows that setTime keeps the local date (the 7th)
    // and not the UTC date (the 8th).
    probe.now = utc(QDate(1996, 3, 8), QTime(2, 0), 370'000'000); // 7 March, 21:00 local
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setTime(12, 30, 45, 99));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    // 12:30:45.99 local on 7 March is 17:30:45.99 UTC; 99 hundredths become 990'000'000 ns.
    const timespec expected = utc(QDate(1996, 3, 7), QTime(17, 30, 45), 990'000'000);
    QCOMPARE(probe.writes.front().tv_sec, expected.tv_sec);
    QCOMPARE(probe.writes.front().tv_nsec, expected.tv_nsec);
}

void TestLinuxDosClock::setDateKeepsTheTime()
{
    ClockProbe probe;
    // setDate keeps the local time of day and the sub-second part, so 09:05:00.37 local on 31
    // December is again 14:05:00.37 UTC.
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5, 0), 370'000'000);
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setDate(1996, 12, 31));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    const timespec expected = utc(QDate(1996, 12, 31), QTime(14, 5, 0), 370'000'000);
    QCOMPARE(probe.writes.front().tv_sec, expected.tv_sec);
    QCOMPARE(probe.writes.front().tv_nsec, expected.tv_nsec);
}

void TestLinuxDosClock::refusedTimes_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("hundredths");
    // Each row breaks one bound: hours 0 to 23, minutes and seconds 0 to 59, hundredths 0 to 99,
    // none negative.
    QTest::newRow("hour 24") << 24 << 0 << 0 << 0;
    QTest::newRow("hour 25") << 25 << 0 << 0 << 0;
    QTest::newRow("minute 60") << 12 << 60 << 0 << 0;
    QTest::newRow("second 60") << 12 << 0 << 60 << 0;
    QTest::newRow("hundredths 100") << 12 << 0 << 0 << 100;
    QTest::newRow("negative") << -1 << 0 << 0 << 0;
}

void TestLinuxDosClock::refusedTimes()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, hundredths);
    ClockProbe probe;
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(!dos.setTime(hour, minute, second, hundredths));
    // A refused time never reaches the write function.
    QVERIFY(probe.writes.empty());
}

void TestLinuxDosClock::refusedDates_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("accepted");
    // Dates run from 1980-01-01 to 2099-12-31, must exist in the calendar, and take full
    // four-digit years, so 96 is refused.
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

void TestLinuxDosClock::refusedDates()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(bool, accepted);
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5));
    LinuxDosServices dos(m_drives, probe.clock());
    QCOMPARE(dos.setDate(year, month, day), accepted);
    // An accepted date is written once; a refused one is never written.
    QCOMPARE(probe.writes.size(), accepted ? std::size_t(1) : std::size_t(0));
}

void TestLinuxDosClock::systemRefusalIsReported_data()
{
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<QString>("detail");
    // The detail text travels with the result, and lastClockWrite must return both unchanged.
    QTest::newRow("not permitted") << ClockWriteOutcome::NotPermitted << "Operation not permitted";
    QTest::newRow("not authorized") << ClockWriteOutcome::NotAuthorized << "";
    QTest::newRow("no time service") << ClockWriteOutcome::NoTimeService << "";
}

void TestLinuxDosClock::systemRefusalIsReported()
{
    QFETCH(ClockWriteOutcome::Result, result);
    QFETCH(QString, detail);
    const ClockWriteOutcome answer {result, detail.toStdString()};
    ClockProbe probe;
    probe.systemAnswer = answer;
    LinuxDosServices dos(m_drives, probe.clock());
    // Before any write, lastClockWrite holds a default outcome.
    QCOMPARE(dos.lastClockWrite(), ClockWriteOutcome {});
    QVERIFY(!dos.setTime(12, 0, 0, 0));
    // A failed write makes setTime return false and stores the write function's answer as it came.
    QVERIFY(dos.lastClockWrite() == answer);
    QVERIFY(!dos.setDate(1996, 12, 31));
    QVERIFY(dos.lastClockWrite() == answer);
    // Both the time and the date attempt reached the write function, one write each.
    QCOMPARE(probe.writes.size(), std::size_t(2));

    // DOS's own refusal comes before the system is asked.
    QVERIFY(!dos.setTime(24, 0, 0, 0));
    // A time or date out of range reports NotATime, replacing the stored system answer, and the
    // write count stays at two.
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::NotATime);
    QVERIFY(!dos.setDate(1997, 2, 29));
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::NotATime);
    QCOMPARE(probe.writes.size(), std::size_t(2));

    // A default answer counts as success: setTime returns true and lastClockWrite goes back to the
    // default.
    probe.systemAnswer = {};
    QVERIFY(dos.setTime(12, 0, 0, 0));
    QCOMPARE(dos.lastClockWrite(), ClockWriteOutcome {});
}

void TestLinuxDosClock::summerTimeChanges_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("set");
    QTest::addColumn<QDateTime>("written");
    // Rows give the UTC clock now, the local time set, and the UTC moment expected to be written.
    const auto at = [](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute), QTimeZone::utc());
    };
    // Berlin: summer time (UTC+2) ends on 27 October 2024 at 03:00, when the clocks show
    // 02:00 to 03:00 a second time in winter time (UTC+1); it begins on 31 March at 02:00,
    // when they jump to 03:00.
    QTest::newRow("repeated hour, first pass")
        << at(10, 27, 0, 50) << QTime(2, 55) << at(10, 27, 0, 55);
    // Now is 02:50 winter time. Of the two 02:55s, the second pass (01:55 UTC) is nearer, so it is
    // chosen.
    QTest::newRow("repeated hour, second pass")
        << at(10, 27, 1, 50) << QTime(2, 55) << at(10, 27, 1, 55);
    // Now is 02:10 winter time. 02:05 on the second pass is five minutes back; the first pass
    // (00:05 UTC) is 65 minutes back, so the nearer one wins even though it is earlier.
    QTest::newRow("repeated hour, a little back on the second pass")
        << at(10, 27, 1, 10) << QTime(2, 5) << at(10, 27, 1, 5);
    // Now is 01:58 summer time, so the first 02:30 (00:30 UTC) is 32 minutes away and the second
    // 92.
    QTest::newRow("repeated hour from just before it")
        << at(10, 26, 23, 58) << QTime(2, 30) << at(10, 27, 0, 30);
    // From 11:00 winter time, the second 02:30 (01:30 UTC) is nearer than the first.
    QTest::newRow("repeated hour from well after it")
        << at(10, 27, 10, 0) << QTime(2, 30) << at(10, 27, 1, 30);
    // 03:10 falls after the repeated hour and has one meaning: winter time, 02:10 UTC.
    QTest::newRow("after the change") << at(10, 27, 1, 50) << QTime(3, 10) << at(10, 27, 2, 10);
    // A time the clocks skip moves on by the skip, as a date into it does: 02:30 is 03:30.
    QTest::newRow("skipped hour") << at(3, 31, 0, 30) << QTime(2, 30) << at(3, 31, 1, 30);
    // 02:59 is read as 03:59 summer time, 01:59 UTC.
    QTest::newRow("the skipped hour's last minute")
        << at(3, 31, 0, 30) << QTime(2, 59) << at(3, 31, 1, 59);
    // From 12:00 summer time, 02:00 still becomes 03:00 summer time, 01:00 UTC.
    QTest::newRow("skipped hour, set from after it")
        << at(3, 31, 10, 0) << QTime(2, 0) << at(3, 31, 1, 0);
    // 03:00 and the skipped 02:00 land on the same moment, 01:00 UTC.
    QTest::newRow("just after the skipped hour")
        << at(3, 31, 0, 30) << QTime(3, 0) << at(3, 31, 1, 0);
    // 01:59 is still winter time, UTC+1, so it is written as 00:59 UTC.
    QTest::newRow("just before the skipped hour")
        << at(3, 31, 0, 30) << QTime(1, 59) << at(3, 31, 0, 59);
    // Away from the changes, summer time is UTC+2 and winter time UTC+1.
    QTest::newRow("an ordinary summer day") << at(7, 1, 12, 0) << QTime(14, 7) << at(7, 1, 12, 7);
    QTest::newRow("an ordinary winter day") << at(1, 15, 12, 0) << QTime(14, 7) << at(1, 15, 13, 7);
}

void TestLinuxDosClock::summerTimeChanges()
{
    QFETCH(QDateTime, now);
    QFETCH(QTime, set);
    QFETCH(QDateTime, written);
    const TimeZone berlin("Europe/Berlin");
    ClockProbe probe;
    // Nanoseconds are zero here, so only whole seconds are compared.
    probe.now = {static_cast<time_t>(now.toSecsSinceEpoch()), 0};
    LinuxDosServices dos(m_drives, probe.clock());
    // Seconds and hundredths are zero, so the written moment falls on a whole minute.
    QVERIFY(dos.setTime(set.hour(), set.minute(), 0, 0));
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::Set);
    QCOMPARE(probe.writes.size(), std::size_t(1));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(probe.writes.front().tv_sec, QTimeZone::utc()), written);
}

void TestLinuxDosClock::dateIntoTheRepeatedHour()
{
    const TimeZone berlin("Europe/Berlin");
    ClockProbe probe;
    // 02:30 summer time on the day before the change: the 27th's first 02:30 is the nearer.
    probe.now = utc(QDate(2024, 10, 26), QTime(0, 30));
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setDate(2024, 10, 27));
    QCOMPARE(probe.writes.size(), std::size_t(1));
    // The first pass, 00:30 UTC, is 24 hours from now; the second, 01:30 UTC, would be 25.
    QCOMPARE(probe.writes.front().tv_sec, utc(QDate(2024, 10, 27), QTime(0, 30)).tv_sec);
}

void TestLinuxDosClock::dateIntoASkippedTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("written");
    const auto utcAt = [](int year, int month, int day, int hour, int minute) {
        // Every row's time has 7 seconds, so the seconds must also survive the change of date.
        return QDateTime(QDate(year, month, day), QTime(hour, minute, 7), QTimeZone::utc());
    };
    // Berlin jumps from 02:00 to 03:00 on 31 March 2024: 02:30 that day is 03:30 summer time.
    QTest::newRow("Berlin, in the skipped hour")
        << QByteArray("Europe/Berlin") << utcAt(2024, 3, 30, 1, 30) << QDate(2024, 3, 31)
        << utcAt(2024, 3, 31, 1, 30);
    // 01:59:07 winter time comes before the skip and keeps its UTC+1 offset on the 31st.
    QTest::newRow("Berlin, just before it")
        << QByteArray("Europe/Berlin") << utcAt(2024, 3, 30, 0, 59) << QDate(2024, 3, 31)
        << utcAt(2024, 3, 31, 0, 59);
    // 03:00:07 winter time on the 30th becomes 03:00:07 summer time on the 31st, an hour earlier
    // in UTC.
    QTest::newRow("Berlin, just after it")
        << QByteArray("Europe/Berlin") << utcAt(2024, 3, 30, 2, 0) << QDate(2024, 3, 31)
        << utcAt(2024, 3, 31, 1, 0);
    // New York jumps from 02:00 to 03:00 on 10 March 2024 (UTC-5 to UTC-4).
    QTest::newRow("New York, in the skipped hour")
        << QByteArray("America/New_York") << utcAt(2024, 3, 9, 7, 30) << QDate(2024, 3, 10)
        << utcAt(2024, 3, 10, 7, 30);
    // Lord Howe Island puts its clocks forward half an hour, from 02:00 to 02:30, on 6 October
    // 2024 (UTC+10:30 to UTC+11): 02:15 that day is 02:45.
    QTest::newRow("Lord Howe, half an hour skipped")
        << QByteArray("Australia/Lord_Howe") << utcAt(2024, 10, 4, 15, 45) << QDate(2024, 10, 6)
        << utcAt(2024, 10, 5, 15, 45);
}

// Rows include New York, where 02:30 EST on 9 March becomes 03:30 EDT on the 10th, still 07:30
// UTC. They also include Lord Howe, where local 02:15 on 5 October becomes 02:45 on the 6th, the
// same UTC clock reading one day on.
void TestLinuxDosClock::dateIntoASkippedTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QDate, date);
    QFETCH(QDateTime, written);
    const TimeZone zoneInUse(zone.constData());
    ClockProbe probe;
    // A non-zero tv_nsec shows that setDate carries the sub-second part over unchanged.
    probe.now = {static_cast<time_t>(now.toSecsSinceEpoch()), 250'000'000};
    LinuxDosServices dos(m_drives, probe.clock());
    QVERIFY(dos.setDate(date.year(), date.month(), date.day()));
    QCOMPARE(dos.lastClockWrite().result, ClockWriteOutcome::Set);
    QCOMPARE(probe.writes.size(), std::size_t(1));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(probe.writes.front().tv_sec, QTimeZone::utc()), written);
    QCOMPARE(probe.writes.front().tv_nsec, 250'000'000L);
}

void TestLinuxDosClock::timeServiceWhereTheProcessMayNot_data()
{
    // Each row gives the direct write's answer, whether the service runs, whether it has automatic
    // synchronisation on, the result expected, and whether the service should get a set-time call.
    QTest::addColumn<ClockWriteOutcome::Result>("direct");
    QTest::addColumn<bool>("serviceRuns");
    QTest::addColumn<bool>("automaticSync");
    QTest::addColumn<ClockWriteOutcome::Result>("result");
    QTest::addColumn<bool>("serviceAsked");
    QTest::newRow("set directly") << ClockWriteOutcome::Set << true << false
                                  << ClockWriteOutcome::Set << false;
    // Only NotPermitted sends the request on to the service; the service's success becomes the
    // overall result.
    QTest::newRow("not permitted, the service sets it")
        << ClockWriteOutcome::NotPermitted << true << false << ClockWriteOutcome::Set << true;
    // With synchronisation on, the service is still called, but the result reports
    // AutomaticTimeSync.
    QTest::newRow("not permitted, synchronisation on")
        << ClockWriteOutcome::NotPermitted << true << true << ClockWriteOutcome::AutomaticTimeSync
        << true;
    // With no service running, NotPermitted turns into NoTimeService.
    QTest::newRow("not permitted, no service") << ClockWriteOutcome::NotPermitted << false << false
                                               << ClockWriteOutcome::NoTimeService << false;
    // Any failure other than NotPermitted is reported as it came, without asking the service.
    QTest::newRow("other failure, the service is not asked")
        << ClockWriteOutcome::Failed << true << false << ClockWriteOutcome::Failed << false;
}

void TestLinuxDosClock::timeServiceWhereTheProcessMayNot()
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
    // A true return is mapped to Set, so one comparison checks both the return value and the
    // failure reason.
    QCOMPARE(
        dos.setTime(8, 4, 30, 50) ? ClockWriteOutcome::Set : dos.lastClockWrite().result, result);
    QCOMPARE(dos.lastClockWrite().result, result);
    // The direct write is always tried first, exactly once, whatever the service does.
    QCOMPARE(probe.writes.size(), std::size_t(1));
    if (!serviceRuns)
        return;
    const QList<QVariantList> calls = standIn.setTimeCalls();
    QCOMPARE(calls.size(), serviceAsked ? 1 : 0);
    if (serviceAsked) {
        // 08:04:30.50 local, 13:04:30.50 UTC, as a moment.
        const qlonglong moment
            = utc(QDate(1996, 3, 7), QTime(13, 4, 30)).tv_sec * 1'000'000LL + 500'000;
        // The service takes microseconds since the epoch: 13:04:30 UTC in seconds times 1'000'000,
        // plus 500'000 for 50 hundredths, with false in the second slot.
        QCOMPARE(calls.front(), QVariantList({QVariant::fromValue(moment), false, true}));
    }
}

void TestLinuxDosClock::chosenTimeHoweverLongThePassword_data()
{
    QTest::addColumn<int>("passwordSeconds");
    QTest::newRow("answered at once") << 0;
    QTest::newRow("password typed in 40 seconds") << 40;
}

void TestLinuxDosClock::chosenTimeHoweverLongThePassword()
{
    QFETCH(int, passwordSeconds);
    TimeServiceStandIn standIn;
    QVERIFY(!standIn.busAddress().isEmpty());
    QVERIFY(standIn.startService(false));
    // Holds the service's answer back, so the timer below can fire while setTime is waiting.
    QVERIFY(standIn.delaySetTime(1));
    ClockProbe probe;
    probe.now = utc(QDate(1996, 3, 7), QTime(14, 5, 0), 370'000'000); // 09:05:00.37 local
    probe.systemAnswer = {ClockWriteOutcome::NotPermitted, {}};
    // The clock runs on while the administrator types the password.
    QTimer password;
    // After 100 ms, the timer moves the probe's clock on by the row's seconds, standing in for
    // time spent at a password prompt.
    password.setSingleShot(true);
    QObject::connect(&password, &QTimer::timeout, [&] { probe.now.tv_sec += passwordSeconds; });
    password.start(100);
    LinuxDosServices dos(m_drives,
        LinuxDosServices::Clock::withTimeService(
            probe.clock(), [&standIn] { return standIn.connection(); }));
    QVERIFY(dos.setTime(10, 30, 0, 0));
    // An inactive timer shows it fired before setTime returned, so the clock moved while the
    // request was pending.
    QVERIFY(!password.isActive());

    // The clock as the service leaves it, acting on the request once the password is given.
    const QList<QVariantList> calls = standIn.setTimeCalls();
    // A relative request is added to the clock as it stands after the wait; an absolute one
    // replaces it. Either way, the result must be 10:30 local, 15:30 UTC, with no drift by the 40
    // seconds.
    QCOMPARE(calls.size(), 1);
    const qint64 asked = calls.front().at(0).toLongLong();
    const bool relative = calls.front().at(1).toBool();
    // The probe's clock at the end, in microseconds; it already includes any advance from the
    // timer.
    const qint64 then = probe.now.tv_sec * 1'000'000LL + probe.now.tv_nsec / 1000;
    const qint64 clock = relative ? then + asked : asked;
    // Microseconds are divided by 1000 to give the milliseconds that fromMSecsSinceEpoch expects.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(clock / 1000, QTimeZone::utc()),
        QDateTime(QDate(1996, 3, 7), QTime(15, 30), QTimeZone::utc()));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestLinuxDosClock)
#include "tst_linuxdosclock.moc"
