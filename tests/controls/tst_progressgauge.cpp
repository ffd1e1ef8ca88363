/*
 * Checks that BarGauge and PieGauge accept Progress only from 0 to 100, keeping the previous value
 * and emitting no progressChanged for anything outside. Both are driven through the Progress
 * property and a spy found by signal name, so one test body serves either class.
 */
#include "controls/bargauge.h"
#include "controls/piegauge.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>
#include <tuple>

namespace {

constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

} // namespace

class TestProgressGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressOutsideTheRangeIsIgnored_data();
    void progressOutsideTheRangeIsIgnored();
};

void TestProgressGauge::progressOutsideTheRangeIsIgnored_data()
{
    QTest::addColumn<QString>("gauge");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("shown");

    // Each case is a name, the value written and the value expected after it; 40 is set before the
    // spy, so an expected 40 means the write was refused.
    const QList<std::tuple<const char *, int, int>> cases
        = {{"zero", 0, 0}, {"middle", 57, 57}, {"full", 100, 100}, {"just above", 101, 40},
            {"just below", -1, 40}, {"far above", IntMax, 40}, {"far below", IntMin, 40}};
    for (const char *gauge : {"bar", "pie"}) {
        for (const auto &[name, written, shown] : cases)
            QTest::newRow((QByteArray(gauge) + ' ' + name).constData())
                << QString::fromLatin1(gauge) << written << shown;
    }
}

void TestProgressGauge::progressOutsideTheRangeIsIgnored()
{
    QFETCH(QString, gauge);
    QFETCH(int, written);
    QFETCH(int, shown);

    std::unique_ptr<QWidget> widget;
    if (gauge == QLatin1String("bar"))
        widget = std::make_unique<BarGauge>();
    else
        widget = std::make_unique<PieGauge>();
    QVERIFY(widget->setProperty("Progress", 40));
    // The SIGNAL string lets the spy find progressChanged by name on whichever class was built; it
    // starts counting after 40 is set.
    QSignalSpy changed(widget.get(), SIGNAL(progressChanged(int)));
    QVERIFY(widget->setProperty("Progress", written));
    QCOMPARE(widget->property("Progress").toInt(), shown);
    QCOMPARE(changed.count(), shown == 40 ? 0 : 1);
}

QTEST_MAIN(TestProgressGauge)
#include "tst_progressgauge.moc"
