/*
 * Tests CalendarGrid, a widget that shows the days of its shown month in a 7 by 7 grid of cells: a
 * header row and six week rows. It reports a chosen day through dayChosen. The data-driven tests
 * size the grid so each cell is 30 by 20 pixels, then check dayAt, mouse clicks and arrow keys
 * against known calendar months. Neither clicks nor key presses may change shownDate. Other tests
 * cover the defaults, rejected writes, the font colour following the palette, and sizes down to
 * zero or negative.
 */
#include "controls/calendargrid.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A grid of 30 x 20 pixel cells: the centre of the cell in a column and row.
constexpr QSize GridSize(7 * 30, 7 * 20);

// Centre of a cell in grid pixels; column 6, row 1 gives (6 * 30 + 15, 1 * 20 + 10) = (195, 30).
QPoint cellCentre(int column, int row)
{
    return QPoint(column * 30 + 15, row * 20 + 10);
}

} // namespace

class TestCalendarGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnToday();
    void cellsHoldTheDaysOfTheShownMonth_data();
    void cellsHoldTheDaysOfTheShownMonth();
    void unusableWritesAreIgnored_data();
    void unusableWritesAreIgnored();
    void arrowKeysChooseADayOfTheShownMonth_data();
    void arrowKeysChooseADayOfTheShownMonth();
    void fontColorFollowsTheWindowTextUntilSet();
    void survivesEverySize_data();
    void survivesEverySize();
};

void TestCalendarGrid::startsOnToday()
{
    // Reading the date on both sides of construction lets the check pass even if midnight falls in
    // between.
    const QDate before = QDate::currentDate();
    const CalendarGrid grid;
    const QDate after = QDate::currentDate();
    QVERIFY(grid.shownDate() == before || grid.shownDate() == after);
    QCOMPARE(grid.startOfWeek(), 0);
    QCOMPARE(grid.color(), QColor(Qt::white));
}

void TestCalendarGrid::cellsHoldTheDaysOfTheShownMonth_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("day");

    // July 2023 begins on a Saturday and has 31 days.
    const QDate july(2023, 7, 15);
    // With Sunday as weekday 0, a day's column is its weekday minus startOfWeek, wrapped into 0 to
    // 6. Saturday gives 6 - 0 = 6 here, 6 - 1 = 5 with Monday first, and 6 - 6 = 0 with Saturday
    // first.
    QTest::newRow("saturday start, sunday first: 1st last column") << july << 0 << 6 << 1 << 1;
    QTest::newRow("saturday start, sunday first: before the 1st") << july << 0 << 5 << 1 << 0;
    QTest::newRow("saturday start, sunday first: 2nd wraps") << july << 0 << 0 << 2 << 2;
    // The 1st sits 6 cells into row 1, so the 31st is 6 + 30 = 36 cells in: row 1 + 36 / 7 = 6,
    // column 36 % 7 = 1.
    QTest::newRow("saturday start, sunday first: 31st") << july << 0 << 1 << 6 << 31;
    QTest::newRow("saturday start, sunday first: after the 31st") << july << 0 << 2 << 6 << 0;
    QTest::newRow("saturday start, monday first: 1st") << july << 1 << 5 << 1 << 1;
    QTest::newRow("saturday start, monday first: 2nd") << july << 1 << 6 << 1 << 2;
    QTest::newRow("saturday start, monday first: 3rd wraps") << july << 1 << 0 << 2 << 3;
    QTest::newRow("saturday start, saturday first: 1st") << july << 6 << 0 << 1 << 1;
    // October 2023 begins on a Sunday.
    const QDate october(2023, 10, 1);
    QTest::newRow("sunday start, sunday first: 1st") << october << 0 << 0 << 1 << 1;
    // Sunday with Monday first wraps: (0 - 1) mod 7 = 6, which leaves column 0 of row 1 empty.
    QTest::newRow("sunday start, monday first: 1st") << october << 1 << 6 << 1 << 1;
    QTest::newRow("sunday start, monday first: empty") << october << 1 << 0 << 1 << 0;
    QTest::newRow("sunday start, monday first: 2nd") << october << 1 << 0 << 2 << 2;
    // February 2024 begins on a Thursday and has 29 days.
    const QDate february(2024, 2, 29);
    // Thursday is column 4, so the 29th lies 4 + 28 = 32 cells in: row 1 + 32 / 7 = 5, column 32 %
    // 7 = 4.
    QTest::newRow("leap february: 29th") << february << 0 << 4 << 5 << 29;
    QTest::newRow("leap february: no 30th") << february << 0 << 5 << 5 << 0;
    // Row 0 holds no day, even in a column that has one in the row below.
    QTest::newRow("header row") << july << 0 << 6 << 0 << 0;
}

void TestCalendarGrid::cellsHoldTheDaysOfTheShownMonth()
{
    QFETCH(QDate, shown);
    QFETCH(int, startOfWeek);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, day);

    CalendarGrid grid;
    grid.resize(GridSize);
    grid.setShownDate(shown);
    grid.setStartOfWeek(startOfWeek);
    // The grid is shown and exposed so that the click below reaches a laid-out widget.
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(grid.dayAt(cellCentre(column, row)), day);

    QSignalSpy clicked(&grid, &CalendarGrid::dayChosen);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, cellCentre(column, row));
    // An empty cell must emit nothing; a day cell emits dayChosen once with its day number.
    if (day == 0) {
        QCOMPARE(clicked.count(), 0);
    } else {
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), day);
    }
    QCOMPARE(grid.shownDate(), shown);
}

void TestCalendarGrid::unusableWritesAreIgnored_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("startOfWeek");
    QTest::addColumn<QDate>("shownDate");
    QTest::addColumn<int>("shownStartOfWeek");

    const QDate start(2024, 5, 20);
    // A date in year 1 and a week start of 6, the highest accepted value, must both be taken as
    // given.
    QTest::newRow("usable") << QDate(1, 1, 1) << 6 << QDate(1, 1, 1) << 6;
    QTest::newRow("invalid date") << QDate() << 3 << start << 3;
    // Week starts outside 0 to 6 leave the 2 that was set earlier in place.
    QTest::newRow("week start below sunday") << start << -1 << start << 2;
    QTest::newRow("week start past saturday") << start << 7 << start << 2;
}

void TestCalendarGrid::unusableWritesAreIgnored()
{
    QFETCH(QDate, date);
    QFETCH(int, startOfWeek);
    QFETCH(QDate, shownDate);
    QFETCH(int, shownStartOfWeek);

    CalendarGrid grid;
    grid.setShownDate(QDate(2024, 5, 20));
    grid.setStartOfWeek(2);
    // The writes under test follow known values, so a rejected write shows up as the earlier value
    // remaining.
    grid.setShownDate(date);
    grid.setStartOfWeek(startOfWeek);
    QCOMPARE(grid.shownDate(), shownDate);
    QCOMPARE(grid.startOfWeek(), shownStartOfWeek);
}

void TestCalendarGrid::arrowKeysChooseADayOfTheShownMonth_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosen");

    const QDate middle(2024, 2, 14);
    // Left and Right move one day and Up and Down seven, counted from the shown date's day. A move
    // that would leave the month emits nothing.
    QTest::newRow("left: the day before") << middle << int(Qt::Key_Left) << 13;
    QTest::newRow("right: the day after") << middle << int(Qt::Key_Right) << 15;
    QTest::newRow("up: a week before") << middle << int(Qt::Key_Up) << 7;
    QTest::newRow("down: a week after") << middle << int(Qt::Key_Down) << 21;
    QTest::newRow("left on the 1st: none") << QDate(2024, 2, 1) << int(Qt::Key_Left) << 0;
    QTest::newRow("up in the first week: none") << QDate(2024, 2, 7) << int(Qt::Key_Up) << 0;
    QTest::newRow("up on the 8th: the 1st") << QDate(2024, 2, 8) << int(Qt::Key_Up) << 1;
    QTest::newRow("right on a leap 29th: none") << QDate(2024, 2, 29) << int(Qt::Key_Right) << 0;
    QTest::newRow("right on the 28th of a leap year")
        << QDate(2024, 2, 28) << int(Qt::Key_Right) << 29;
    // February 2023 has 28 days, so 22 + 7 = 29 lies outside the month.
    QTest::newRow("down past the end: none") << QDate(2023, 2, 22) << int(Qt::Key_Down) << 0;
    QTest::newRow("other keys: none") << middle << int(Qt::Key_Home) << 0;
}

void TestCalendarGrid::arrowKeysChooseADayOfTheShownMonth()
{
    QFETCH(QDate, shown);
    QFETCH(int, key);
    QFETCH(int, chosen);

    CalendarGrid grid;
    grid.setShownDate(shown);
    QSignalSpy chose(&grid, &CalendarGrid::dayChosen);
    QTest::keyClick(&grid, Qt::Key(key));
    // A chosen value of 0 in the data stands for no emission at all.
    QCOMPARE(chose.count(), chosen == 0 ? 0 : 1);
    if (chosen != 0)
        QCOMPARE(chose.first().first().toInt(), chosen);
    // The logic decides what is shown.
    QCOMPARE(grid.shownDate(), shown);
}

void TestCalendarGrid::fontColorFollowsTheWindowTextUntilSet()
{
    QWidget form;
    auto *grid = new CalendarGrid(&form);
    QPalette palette = form.palette();
    palette.setColor(QPalette::WindowText, Qt::darkBlue);
    form.setPalette(palette);
    // Until a colour is set, the grid's font colour is the WindowText colour of the palette it
    // inherits from its parent.
    QCOMPARE(grid->fontColor(), QColor(Qt::darkBlue));

    // Setting the colour it already inherits still leaves the grid following later palette
    // changes.
    grid->setFontColor(Qt::darkBlue);
    palette.setColor(QPalette::WindowText, Qt::darkGreen);
    form.setPalette(palette);
    QCOMPARE(grid->fontColor(), QColor(Qt::darkGreen));

    // A colour that differs from the inherited one stays through later palette changes.
    grid->setFontColor(Qt::red);
    palette.setColor(QPalette::WindowText, Qt::black);
    form.setPalette(palette);
    QCOMPARE(grid->fontColor(), QColor(Qt::red));
}

void TestCalendarGrid::survivesEverySize_data()
{
    QTest::addColumn<QSize>("size");

    // None of these sizes leaves room for seven columns of cells, and some have no area at all.
    QTest::newRow("nothing") << QSize(0, 0);
    QTest::newRow("no width") << QSize(0, 161);
    QTest::newRow("no height") << QSize(249, 0);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("narrower than the columns") << QSize(5, 3);
    QTest::newRow("negative asked") << QSize(-3, -7);
}

void TestCalendarGrid::survivesEverySize()
{
    QFETCH(QSize, size);

    CalendarGrid grid;
    // The 31st is the highest day number in July, so 0 to 31 bounds every answer below.
    grid.setShownDate(QDate(2023, 7, 31));
    grid.resize(size);
    // One point lies outside the widget; dayAt must still answer 0 or a day of the shown month.
    for (const QPoint point : {QPoint(0, 0), QPoint(2, 1), QPoint(4, 2), QPoint(-1, -1)}) {
        const int day = grid.dayAt(point);
        QVERIFY(day >= 0 && day <= 31);
    }
    QImage image(QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    // Rendering at a degenerate size must complete without failing the test.
    grid.render(&image);
}

QTEST_MAIN(TestCalendarGrid)
#include "tst_calendargrid.moc"
