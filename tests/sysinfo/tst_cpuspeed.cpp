/*
 * Tests the CPU speed helpers. cpuSpeedOf turns a processor class and a duration, counted in
 * TimerTickFraction parts of a timer tick, into megahertz split into a whole part and hundredths.
 * CpuSpeedText formats that value and CpuSpeedRounded rounds it half to even. The overloads that
 * take a FakeProcessorProbe run the measurement through it; its ticks and processorClass fields
 * set the result, and its runs and lastTimedClass fields show how it was used.
 */
#include "fakes/fakeprocessorprobe.h"

#include "sysinfo/cpuspeed.h"

#include <QTest>

class TestCpuSpeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void text_data();
    void text();
    void rounded_data();
    void rounded();
    void fractionOfATick();
    void zeroTicksGiveNoSpeed();
    void measuresWithTheProbesClass();
};

void TestCpuSpeed::arithmetic_data()
{
    QTest::addColumn<int>("processorClass");
    QTest::addColumn<quint32>("wholeTicks");
    QTest::addColumn<quint32>("whole");
    QTest::addColumn<int>("hundredths");

    // More ticks mean a lower speed: class 1 at 825 ticks gives 4.77, and at 492 ticks it gives
    // 8.00.
    QTest::newRow("8086 at 4.77") << 1 << quint32(825) << quint32(4) << 77;
    QTest::newRow("8 MHz") << 1 << quint32(492) << quint32(8) << 0;
    // At class 4 a single extra tick moves the result from 33.41 to 32.33, so the division must be
    // carried out in full precision.
    QTest::newRow("486, 30 ticks") << 4 << quint32(30) << quint32(33) << 41;
    QTest::newRow("486, 31 ticks") << 4 << quint32(31) << quint32(32) << 33;
    QTest::newRow("class 1, 31 ticks") << 1 << quint32(31) << quint32(127) << 2;
    // 65535 whole ticks is the longest run in these rows and still leaves 0.06 rather than zero.
    QTest::newRow("longest run") << 1 << quint32(65535) << quint32(0) << 6;
    QTest::newRow("286") << 2 << quint32(10) << quint32(59) << 66;
    QTest::newRow("386") << 3 << quint32(100) << quint32(24) << 58;
    QTest::newRow("one tick, class 4") << 4 << quint32(1) << quint32(1002) << 27;
}

void TestCpuSpeed::arithmetic()
{
    QFETCH(int, processorClass);
    QFETCH(quint32, wholeTicks);
    QFETCH(quint32, whole);
    QFETCH(int, hundredths);

    // Whole ticks are scaled by TimerTickFraction because cpuSpeedOf takes its duration in
    // fractions of a tick.
    const CpuSpeedValue speed = cpuSpeedOf(processorClass, wholeTicks * TimerTickFraction);
    QCOMPARE(speed.whole, whole);
    QCOMPARE(int(speed.hundredths), hundredths);
}

void TestCpuSpeed::text_data()
{
    QTest::addColumn<quint32>("whole");
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<QString>("text");

    QTest::newRow("4.77") << quint32(4) << 77 << "4.77 Mhz approx CPU speed";
    // Hundredths always print as two digits, so 5 becomes ".05".
    QTest::newRow("leading zero") << quint32(33) << 5 << "33.05 Mhz approx CPU speed";
    QTest::newRow("no hundredths") << quint32(8) << 0 << "8.00 Mhz approx CPU speed";
    // A hundredths value of 100 carries into the whole part when formatted: 33 becomes "34.00" and
    // 99 becomes "100.00".
    QTest::newRow("hundred hundredths carry") << quint32(33) << 100 << "34.00 Mhz approx CPU speed";
    QTest::newRow("carry past 99") << quint32(99) << 100 << "100.00 Mhz approx CPU speed";
    QTest::newRow("gigahertz") << quint32(2596) << 14 << "2596.14 Mhz approx CPU speed";
}

void TestCpuSpeed::text()
{
    QFETCH(quint32, whole);
    QFETCH(int, hundredths);
    QFETCH(QString, text);

    const CpuSpeedValue speed {whole, static_cast<std::uint16_t>(hundredths)};
    QCOMPARE(QString::fromStdString(CpuSpeedText(speed)), text);
}

void TestCpuSpeed::rounded_data()
{
    QTest::addColumn<quint32>("whole");
    QTest::addColumn<int>("hundredths");
    QTest::addColumn<long long>("megahertz");

    QTest::newRow("33.41") << quint32(33) << 41 << 33LL;
    // Rounding uses the whole part plus hundredths over 100 and sends halves to even: 32.50 gives
    // 32 and 33.50 gives 34.
    QTest::newRow("32.50 to even") << quint32(32) << 50 << 32LL;
    QTest::newRow("33.50 to even") << quint32(33) << 50 << 34LL;
    QTest::newRow("32.51") << quint32(32) << 51 << 33LL;
    QTest::newRow("hundred hundredths") << quint32(33) << 100 << 34LL;
}

void TestCpuSpeed::rounded()
{
    QFETCH(quint32, whole);
    QFETCH(int, hundredths);
    QFETCH(long long, megahertz);

    QCOMPARE(
        CpuSpeedRounded(CpuSpeedValue {whole, static_cast<std::uint16_t>(hundredths)}), megahertz);
}

void TestCpuSpeed::fractionOfATick()
{
    // 3399500 in units of 10 Hz rounds its rest up to 100 hundredths.
    // 840 cycles * 119318 * 65536 / 1932191 = 3399500.9...
    const CpuSpeedValue carried = cpuSpeedOf(4, 1932191);
    // The value itself keeps 33 and 100 uncarried; only the text and the rounding add the carry.
    QCOMPARE(carried.whole, 33u);
    QCOMPARE(int(carried.hundredths), 100);
    QCOMPARE(CpuSpeedText(carried), std::string("34.00 Mhz approx CPU speed"));
    QCOMPARE(CpuSpeedRounded(carried), 34LL);

    // A 2.6 GHz clock runs the 20 bit scans in about a third of a tick.
    QCOMPARE(CpuSpeedText(cpuSpeedOf(4, 25320)), std::string("2594.19 Mhz approx CPU speed"));
}

void TestCpuSpeed::zeroTicksGiveNoSpeed()
{
    FakeProcessorProbe probe;
    // With zero ticks, both the text and the rounded value report zero speed.
    probe.ticks = 0;
    QCOMPARE(CpuSpeedText(probe), std::string("0.00 Mhz approx CPU speed"));
    QCOMPARE(CpuSpeedRounded(probe), 0LL);
}

void TestCpuSpeed::measuresWithTheProbesClass()
{
    FakeProcessorProbe probe;
    probe.processorClass = 1;
    probe.ticks = 825 * TimerTickFraction;
    QCOMPARE(CpuSpeedText(probe), std::string("4.77 Mhz approx CPU speed"));
    // The probe timed with its own class, so the class is not fixed by the caller.
    QCOMPARE(probe.lastTimedClass, 1);
    QCOMPARE(CpuSpeedRounded(probe), 5LL);
    // Each call that takes a probe runs a fresh measurement, so two calls leave runs at 2.
    QCOMPARE(probe.runs, 2);
}

QTEST_GUILESS_MAIN(TestCpuSpeed)
#include "tst_cpuspeed.moc"
