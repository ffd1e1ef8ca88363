/*
 * Checks how a PieGauge's Color tracks its parent's window colour: it follows palette changes and
 * reports them through colorChanged, writing the colour it already shows keeps it following, and
 * writing any other colour pins it. PieOnForm puts the pie on a parent form whose palette
 * setWindowColor changes.
 */
#include "controls/piegauge.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A pie gauge on a form whose window colour it inherits.
struct PieOnForm
{
    QWidget form;
    // The form owns the pie as its child and deletes it with itself, so the fixture needs no
    // delete.
    PieGauge *pie = new PieGauge(&form);

    void setWindowColor(const QColor &color)
    {
        QPalette palette = form.palette();
        palette.setColor(QPalette::Window, color);
        // Qt passes the form's palette on to its children, which is how the pie sees the new
        // window colour.
        form.setPalette(palette);
    }
};

} // namespace

class TestPieGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pieColorFollowsTheWindowColor();
    void settingTheShownPieColorKeepsFollowing();
    void aDifferentPieColorStopsFollowing();
};

void TestPieGauge::pieColorFollowsTheWindowColor()
{
    PieOnForm fixture;
    fixture.setWindowColor(QColor(192, 192, 192));
    QVERIFY(fixture.pie->followsParentColor());
    QCOMPARE(fixture.pie->color(), QColor(192, 192, 192));

    QSignalSpy changed(fixture.pie, &PieGauge::colorChanged);
    fixture.setWindowColor(Qt::blue);
    QCOMPARE(fixture.pie->color(), QColor(Qt::blue));
    QVERIFY(!changed.isEmpty());
    // The last emission must carry the new colour, not just announce a change.
    QCOMPARE(changed.last().first().value<QColor>(), QColor(Qt::blue));
}

void TestPieGauge::settingTheShownPieColorKeepsFollowing()
{
    PieOnForm fixture;
    fixture.setWindowColor(Qt::blue);
    // Writing the colour it already follows is not taken as a colour of its own.
    fixture.pie->setColor(Qt::blue);
    QVERIFY(fixture.pie->followsParentColor());

    fixture.setWindowColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::green));
}

void TestPieGauge::aDifferentPieColorStopsFollowing()
{
    PieOnForm fixture;
    fixture.setWindowColor(Qt::blue);
    QSignalSpy changed(fixture.pie, &PieGauge::colorChanged);
    fixture.pie->setColor(Qt::red);
    QVERIFY(!fixture.pie->followsParentColor());
    QCOMPARE(changed.count(), 1);

    fixture.setWindowColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::red));
    // Once pinned, a window change neither moves the colour nor emits.
    QCOMPARE(changed.count(), 1);

    // Once it has its own colour, writing the window colour is a change like any other.
    fixture.pie->setColor(Qt::green);
    QCOMPARE(fixture.pie->color(), QColor(Qt::green));
    QVERIFY(!fixture.pie->followsParentColor());
}

QTEST_MAIN(TestPieGauge)
#include "tst_piegauge.moc"
