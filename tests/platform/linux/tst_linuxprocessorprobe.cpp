#include "platform/linux/linuxprocessorprobe.h"

#include <QTest>

#include <cmath>

using namespace std::chrono;

namespace {

// A steady clock that moves by the given step at each reading and counts its readings.
struct SteppingClock
{
    explicit SteppingClock(nanoseconds stepPerReading)
        : step(stepPerReading)
    {
    }

    nanoseconds step;
    int readings = 0;
    steady_clock::time_point time;

    LinuxProcessorProbe::SteadyTime reader()
    {
        return [this] {
            ++readings;
            time += step;
            return time;
        };
    }
};

} // namespace

// The clock measurement with a steady clock that misbehaves: it always ends, after a bounded
// number of timed runs, and never gives an endless or negative rate.
class TestLinuxProcessorProbe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oddClocksEndTheMeasurement_data();
    void oddClocksEndTheMeasurement();
    void realClockGivesARate();
    void everyProcessorIsOfClassFour();
};

void TestLinuxProcessorProbe::oddClocksEndTheMeasurement_data()
{
    QTest::addColumn<qint64>("stepNanoseconds");
    QTest::addColumn<bool>("rateFound");
    QTest::newRow("a clock that stands still") << qint64(0) << false;
    QTest::newRow("a clock that runs backwards") << qint64(-1000) << false;
    QTest::newRow("a clock that moves a nanosecond a reading") << qint64(1) << true;
    QTest::newRow("a clock that jumps an hour a reading") << qint64(3'600'000'000'000) << true;
}

void TestLinuxProcessorProbe::oddClocksEndTheMeasurement()
{
    QFETCH(qint64, stepNanoseconds);
    QFETCH(bool, rateFound);
    SteppingClock clock(nanoseconds {stepNanoseconds});
    const double rate = LinuxProcessorProbe::measureClockRate(clock.reader());
    QVERIFY(std::isfinite(rate));
    QCOMPARE(rate > 0, rateFound);
    QVERIFY(rate >= 0);
    // Two readings a run and one a check: a few dozen runs at most.
    QVERIFY2(clock.readings <= 100, qPrintable(QString::number(clock.readings)));
    QVERIFY(clock.readings >= 3);
}

void TestLinuxProcessorProbe::realClockGivesARate()
{
    const double rate = LinuxProcessorProbe::measureClockRate();
    // Between 100 MHz and 20 GHz, whatever this machine is and however busy.
    QVERIFY2(rate > 1e8 && rate < 2e10, qPrintable(QString::number(rate)));
    const LinuxProcessorProbe probe;
    QVERIFY(probe.timedRunTicks(probe.CpuClass()) > 0);
}

void TestLinuxProcessorProbe::everyProcessorIsOfClassFour()
{
    QCOMPARE(LinuxProcessorProbe().CpuClass(), 4);
}

QTEST_GUILESS_MAIN(TestLinuxProcessorProbe)
#include "tst_linuxprocessorprobe.moc"
