/*
 * Checks MhGauge::needleFraction, the share of the scale the needle sweeps, for values inside,
 * outside and at the ends of the scale, with int extremes and empty or reversed scales, and that a
 * gauge keeps the written value unclamped.
 */
#include "controls/mhgauge.h"

#include <QTest>

#include <limits>

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

} // namespace

class TestMhGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needlePinsAtTheEndsOfTheScale_data();
    void needlePinsAtTheEndsOfTheScale();
};

void TestMhGauge::needlePinsAtTheEndsOfTheScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("fraction");

    QTest::newRow("start") << 0 << 0 << 100 << 0.0;
    QTest::newRow("middle") << 50 << 0 << 100 << 0.5;
    QTest::newRow("end") << 100 << 0 << 100 << 1.0;
    QTest::newRow("above the scale") << 3000 << 0 << 100 << 1.0;
    QTest::newRow("below the scale") << -5 << 0 << 100 << 0.0;
    QTest::newRow("offset scale") << 150 << 100 << 200 << 0.5;
    QTest::newRow("largest value") << IntMax << 0 << 100 << 1.0;
    // IntMin to IntMax spans more than an int can hold, so the expected 0.5 shows the fraction is
    // worked out without overflow; 0 lies within 1e-9 of halfway.
    QTest::newRow("widest scale") << 0 << IntMin << IntMax << 0.5;
    // When max is not above min the fraction is expected to be 0, for an empty and a reversed
    // scale alike.
    QTest::newRow("empty scale") << 50 << 100 << 100 << 0.0;
    QTest::newRow("reversed scale") << 50 << 100 << 0 << 0.0;
}

void TestMhGauge::needlePinsAtTheEndsOfTheScale()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, fraction);

    // needleFraction is static, so it is checked apart from any gauge; the tolerance allows for
    // floating-point rounding.
    QVERIFY(qAbs(MhGauge::needleFraction(value, min, max) - fraction) < 1e-9);

    // The gauge keeps the value itself, so its readout shows it even when the needle is pinned.
    MhGauge gauge;
    gauge.setMin(min);
    gauge.setMax(max);
    gauge.setValue(value);
    QCOMPARE(gauge.value(), value);
}

QTEST_MAIN(TestMhGauge)
#include "tst_mhgauge.moc"
