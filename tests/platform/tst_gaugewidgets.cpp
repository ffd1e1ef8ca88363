/*
 * Tests three gauge widgets: BarGauge and PieGauge refuse a Progress value outside 0 to 100,
 * PieGauge takes the colour of its parent's window until it is given a different one, and MhGauge
 * pins its needle fraction to the ends of the scale while keeping the raw value. Progress is
 * reached through the Qt property system and watched through progressChanged by its signature
 * string, so one test drives both gauges. The colour tests spy on colorChanged, and PieOnForm
 * supplies the parent whose palette they change.
 */
#include "platform/widgets/bargauge.h"
#include "platform/widgets/mhgauge.h"
#include "platform/widgets/piegauge.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>
#include <tuple>

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

// A pie gauge on a form whose window colour it inherits.
struct PieOnForm
{
    QWidget form;
    // The form is the pie's Qt parent and deletes it when the fixture goes out of scope.
    PieGauge *pie = new PieGauge(&form);

    void setWindowColor(const QColor &color)
    {
        QPalette palette = form.palette();
        palette.setColor(QPalette::Window, color);
        // Qt passes the form's palette on to its children, so the pie receives the new window
        // colour without being told directly.
        form.setPalette(palette);
    }
};

} // namespace

class TestGaugeWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressOutsideTheRangeIsIgnored_data();
    void progressOutsideTheRangeIsIgnored();
    void pieColorFollowsTheWindowColor();
    void settingTheShownPieColorKeepsFollowing();
    void aDifferentPieColorStopsFollowing();
    void needlePinsAtTheEndsOfTheScale_data();
    void needlePinsAtTheEndsOfTheScale();
};

void TestGaugeWidgets::progressOutsideTheRangeIsIgnored_data()
{
    QTest::addColumn<QString>("gauge");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("shown");

    // Every row starts from 40, so an expected 40 means the write was refused: 101, -1 and both
    // int extremes stay at 40, while 0 and 100 are accepted as the two ends of the range.
    const QList<std::tuple<const char *, int, int>> cases
        = {{"zero", 0, 0}, {"middle", 57, 57}, {"full", 100, 100}, {"just above", 101, 40},
            {"just below", -1, 40}, {"far above", IntMax, 40}, {"far below", IntMin, 40}};
    for (const char *gauge : {"bar", "pie"}) {
        for (const auto &[name, written, shown] : cases)
            QTest::addRow("%s %s", gauge, name) << QString::fromLatin1(gauge) << written << shown;
    }
}

void TestGaugeWidgets::progressOutsideTheRangeIsIgnored()
{
    QFETCH(QString, gauge);
    QFETCH(int, written);
    QFETCH(int, shown);

    std::unique_ptr<QWidget> widget;
    if (gauge == QLatin1String("bar"))
        widget = std::make_unique<BarGauge>();
    else
        widget = std::make_unique<PieGauge>();
    // setProperty returns true only for a declared property, so this also checks that both widgets
    // declare Progress.
    QVERIFY(widget->setProperty("Progress", 40));
    // The signal is named by its string because the widget is held as a plain QWidget; the spy
    // starts after the first write, so only the second write is counted.
    QSignalSpy changed(widget.get(), SIGNAL(progressChanged(int)));
    QVERIFY(widget->setProperty("Progress", written));
    QCOMPARE(widget->property("Progress").toInt(), shown);
    // A refused write emits nothing, and each accepted row differs from 40, so it emits exactly
    // once.
    QCOMPARE(changed.count(), shown == 40 ? 0 : 1);
}

void TestGaugeWidgets::pieColorFollowsTheWindowColor()
{
    PieOnForm fixture;
    fixture.setWindowColor(QColor(192, 192, 192));
    QVERIFY(fixture.pie->followsParentColor());
    QCOMPARE(fixture.pie->color(), QColor(192, 192, 192));

    QSignalSpy changed(fixture.pie, &PieGauge::colorChanged);
    fixture.setWindowColor(Qt::blue);
    QCOMPARE(fixture.pie->color(), QColor(Qt::blue));
    // Only the last emission is checked, since a palette change may emit more than once.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().first().value<QColor>(), QColor(Qt::blue));
}

void TestGaugeWidgets::settingTheShownPieColorKeepsFollowing()
{
    PieOnForm fixture;
    fixture.setWindowColor(Qt::blue);
    // Writing the colour the pie already shows is not taken as choosing a colour of its own.
    fixture.pie->setColor(Qt::blue);
    QVERIFY(fixture.pie->followsParentColor());

    fixture.setWindowColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::green));
}

void TestGaugeWidgets::aDifferentPieColorStopsFollowing()
{
    PieOnForm fixture;
    fixture.setWindowColor(Qt::blue);
    QSignalSpy changed(fixture.pie, &PieGauge::colorChanged);
    fixture.pie->setColor(Qt::red);
    QVERIFY(!fixture.pie->followsParentColor());
    // Exactly one emission for the switch to red; the later window change adds none, because the
    // pie no longer follows.
    QCOMPARE(changed.count(), 1);

    fixture.setWindowColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::red));
    QCOMPARE(changed.count(), 1);

    // Once it has its own colour, writing the window colour is a change like any other.
    fixture.pie->setColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::green));
    QVERIFY(!fixture.pie->followsParentColor());
}

void TestGaugeWidgets::needlePinsAtTheEndsOfTheScale_data()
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
    // (150 - 100) / (200 - 100) gives 0.5.
    QTest::newRow("offset scale") << 150 << 100 << 200 << 0.5;
    QTest::newRow("largest value") << IntMax << 0 << 100 << 1.0;
    // The span IntMax - IntMin overflows int, so it must be computed wider: 2147483648 /
    // 4294967295 is about 0.5000000001, inside the 1e-9 tolerance.
    QTest::newRow("widest scale") << 0 << IntMin << IntMax << 0.5;
    // An empty or reversed scale gives 0.0 rather than a division by zero or a negative fraction.
    QTest::newRow("empty scale") << 50 << 100 << 100 << 0.0;
    QTest::newRow("reversed scale") << 50 << 100 << 0 << 0.0;
}

void TestGaugeWidgets::needlePinsAtTheEndsOfTheScale()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, fraction);

    // A tolerance rather than an exact compare, because the widest scale does not land exactly on
    // 0.5.
    QVERIFY(qAbs(MhGauge::needleFraction(value, min, max) - fraction) < 1e-9);

    // The gauge keeps the value itself, so its readout shows it even when the needle is pinned.
    MhGauge gauge;
    gauge.setMin(min);
    gauge.setMax(max);
    gauge.setValue(value);
    QCOMPARE(gauge.value(), value);
}

QTEST_MAIN(TestGaugeWidgets)
#include "tst_gaugewidgets.moc"
