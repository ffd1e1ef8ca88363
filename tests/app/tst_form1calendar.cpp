// Mouse events go through the window system's path, so that the application knows which
// buttons are down, as it does with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "formfixture.h"

#include "controls/calendargrid.h"
#include "controls/spinbutton.h"

#include <QDialog>
#include <QTimer>

// The calendar row of the main window, clicked as a user does.
class TestForm1Calendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void languageArrowsRewriteOnlyTheMonth();
    void resetRestoresTheBankroll();
    void startDayOfWeek();
    void timerRefreshesMonthYearAndTimeInOrder();
    void failingStepShowsTheErrorAndKeepsTheCaptions();
    void failingResetKeepsTheResultLineAndTheBankroll();
    void stepsRewriteTheTimeCaption_data();
    void stepsRewriteTheTimeCaption();
    void dayCellClickSetsTheDay();
    void arrowKeysMoveTheShownDay_data();
    void arrowKeysMoveTheShownDay();
    void heldMonthArrowStopsAtTheErrorBox();

private:
    // Only the step may write the time caption, not a tick of the timer on a slow machine.
    static void stopTimer(FormFixture &fixture)
    {
        // Called after activation, once the activation has already written its own time caption.
        fixture.form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    }
    // Clicks 4 pixels from the top for the up arrow or 4 from the bottom for the down arrow, at
    // half the width, so the press lands in the right half of the spin control.
    static void clickSpin(QWidget *spin, bool up)
    {
        QTest::mouseClick(
            spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, up ? 4 : spin->height() - 4));
    }
};

// When the day does not fit, the step lowers it to 28 rather than to the new month's last day: 31
// March gives 28 April although April has 30 days. Twelve steps from 31 January 2024 end on 28
// January 2025 because the day stays at 28 once lowered.
void TestForm1Calendar::steps_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");

    // From 15 December 2023, the step crosses into the next year.
    QTest::newRow("next month by the month caption")
        << QDate(2023, 12, 15) << "SpeedButton1" << 1 << QDate(2024, 1, 15) << "January"
        << "2024";
    QTest::newRow("next month by the up arrow")
        << QDate(2024, 3, 31) << "SpinButton1Up" << 1 << QDate(2024, 4, 28) << "April"
        << "2024";
    QTest::newRow("previous month by the down arrow")
        << QDate(2024, 1, 15) << "SpinButton1Down" << 1 << QDate(2023, 12, 15) << "December"
        << "2023";
    QTest::newRow("a year on and back to the start month")
        << QDate(2024, 6, 15) << "SpeedButton2" << 1 << QDate(2025, 6, 15) << "June"
        << "2025";
    QTest::newRow("twelve months return to the start day")
        << QDate(2024, 1, 31) << "SpeedButton1" << 12 << QDate(2025, 1, 28) << "January"
        << "2025";
}

void TestForm1Calendar::steps()
{
    QFETCH(QDate, start);
    QFETCH(QString, control);
    QFETCH(int, clicks);
    QFETCH(QDate, shown);
    QFETCH(QString, month);
    QFETCH(QString, year);

    FormFixture fixture;
    // The clock is set before activation, so activation writes "9:00:00 am". No step moves the
    // clock, so the time caption must read the same afterwards.
    fixture.clock.set(QDateTime(start, QTime(9, 0)));
    fixture.createAndActivate();
    for (int i = 0; i < clicks; ++i) {
        // Rows name the spin arrows as "SpinButton1Up" or "SpinButton1Down", which are not widget
        // names, so those rows click the upper or lower half of SpinButton1.
        if (control.startsWith(QLatin1String("SpinButton1")))
            clickSpin(fixture.control("SpinButton1"), control.endsWith(QLatin1String("Up")));
        else
            QTest::mouseClick(fixture.control(qPrintable(control)), Qt::LeftButton);
    }
    // The model, the grid and both captions must all agree on the date, with no error box.
    const CalendarModel &calendar = fixture.form->calendar();
    QCOMPARE(QDate(calendar.Year(), calendar.Month(), calendar.Day()), shown);
    QCOMPARE(fixture.form->findChild<CalendarGrid *>("Calendar1")->shownDate(), shown);
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("9:00:00 am"));
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Calendar::languageArrowsRewriteOnlyTheMonth()
{
    FormFixture fixture;
    fixture.clock.set(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    fixture.createAndActivate();
    QWidget *spin = fixture.control("SpinButton2");
    const QStringList walk = {"Marzo", QString::fromUtf8("März"), "Mars", "Marzo", "Marzo"};
    // The clock moves to 10:30 before the clicks, so any rewrite of the time caption would show up
    // as a change from 9:00.
    fixture.clock.set(QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
    for (const QString &expected : walk) {
        clickSpin(spin, true);
        QCOMPARE(fixture.caption("SpeedButton1"), expected);
    }
    // After five up clicks the offset reads 48, and the fourth and fifth clicks both show "Marzo".
    // Five down clicks bring it back to 0 and the English name.
    QCOMPARE(fixture.form->state().LanguageOffset, 48);
    // The time caption is left alone.
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("9:00:00 am"));
    for (int i = 0; i < 5; ++i)
        clickSpin(spin, false);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("March"));
    QCOMPARE(fixture.form->state().LanguageOffset, 0);
}

void TestForm1Calendar::resetRestoresTheBankroll()
{
    FormFixture fixture;
    // The scripted roll of 1 and 1 loses 100 on the first throw, taking the bankroll from 500 to
    // 400.
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    fixture.clock.set(QDateTime(QDate(2025, 1, 31), QTime(9, 0)));
    fixture.createAndActivate();
    QTest::mouseClick(fixture.control("Button1"), Qt::LeftButton);
    QCOMPARE(fixture.form->state().game.Bankroll, 400);
    QTest::mouseClick(fixture.control("SpeedButton1"), Qt::LeftButton); // 28 February
    // The reset takes month and year from the clock, January 2025, but keeps the day 28 from the
    // February step. It also blanks the result line to a single space and restores 500.
    QTest::mouseClick(fixture.control("SpeedButton3"), Qt::LeftButton);
    const CalendarModel &calendar = fixture.form->calendar();
    QCOMPARE(QDate(calendar.Year(), calendar.Month(), calendar.Day()), QDate(2025, 1, 28));
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("January"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral(" "));
    QCOMPARE(fixture.form->state().game.Bankroll, 500);
}

void TestForm1Calendar::startDayOfWeek()
{
    FormFixture fixture;
    fixture.createAndActivate();
    auto *grid = fixture.form->findChild<CalendarGrid *>("Calendar1");
    // Each click moves the start of the week on by one, from 1 up to 6, then back to 0.
    for (int expected : {1, 2, 3, 4, 5, 6, 0}) {
        QTest::mouseClick(fixture.control("BitBtn7"), Qt::LeftButton);
        QCOMPARE(grid->startOfWeek(), expected);
    }
}

void TestForm1Calendar::timerRefreshesMonthYearAndTimeInOrder()
{
    FormFixture fixture;
    fixture.createAndActivate();
    auto *timer = fixture.form->findChild<QTimer *>(QStringLiteral("Timer1"));
    QCOMPARE(timer->interval(), 5000);

    // Blank the captions, then see which are written again by the time the clock is read for
    // the time caption, the last of the three.
    for (const char *name : {"Button2", "SpeedButton2", "SpeedButton1"})
        fixture.control<QAbstractButton>(name)->setText(QString());
    QStringList writtenBeforeTheTime;
    // Captions are recorded each time the clock is read. The first read belongs to the time
    // caption, so that snapshot shows which captions were already written.
    fixture.clock.onRead = [&] {
        writtenBeforeTheTime << fixture.caption("SpeedButton1") << fixture.caption("SpeedButton2")
                             << fixture.caption("Button2");
    };
    fixture.clock.set(QDateTime(QDate(2024, 6, 15), QTime(23, 59, 58)));
    // Hurry the next tick instead of waiting five seconds for it.
    timer->start(1);
    // QTRY_VERIFY spins the event loop until the 1 ms tick has run.
    QTRY_VERIFY(!writtenBeforeTheTime.isEmpty());
    timer->stop();
    fixture.clock.onRead = nullptr;

    // Only the first snapshot matters, since later ticks may append more. Month and year are
    // already written while the time caption is still empty.
    QCOMPARE(writtenBeforeTheTime.mid(0, 3), (QStringList {"June", "2024", QString()}));
    // 23:59:58 is shown in 12-hour form as "11:59:58 pm".
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("11:59:58 pm"));
}

void TestForm1Calendar::failingStepShowsTheErrorAndKeepsTheCaptions()
{
    FormFixture fixture;
    fixture.clock.set(QDateTime(QDate(2024, 2, 29), QTime(8, 15, 0)));
    fixture.createAndActivate();
    // The clock moves to 8:20 after activation, so a caption still reading 8:15 proves the failed
    // step did not rewrite the time.
    fixture.clock.set(QDateTime(QDate(2024, 2, 29), QTime(8, 20, 0)));

    // The next year from 29 February 2024 is 29 February 2025, which does not exist.
    QTest::mouseClick(fixture.control("SpeedButton2"), Qt::LeftButton);

    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Invalid argument to date encode.")});
    const CalendarModel &calendar = fixture.form->calendar();
    // The model keeps the old date, and the year caption is not advanced.
    QCOMPARE(QDate(calendar.Year(), calendar.Month(), calendar.Day()), QDate(2024, 2, 29));
    QCOMPARE(fixture.caption("SpeedButton2"), QStringLiteral("2024"));
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("8:15:00 am"));
    // The window goes on working.
    QTest::mouseClick(fixture.control("SpeedButton1"), Qt::LeftButton);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("March"));
    // The March step succeeds, and no second box is added.
    QCOMPARE(fixture.errorBoxes.size(), 1);
}

// The day 29 goes into March, the month write fails: the error box comes before the game's
// result line is blanked and the bankroll restored, so both stay.
void TestForm1Calendar::failingResetKeepsTheResultLineAndTheBankroll()
{
    FormFixture fixture;
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    fixture.clock.set(QDateTime(QDate(2024, 2, 29), QTime(8, 15, 0)));
    fixture.createAndActivate();
    QTest::mouseClick(fixture.control("SpeedButton1"), Qt::LeftButton); // 28 March 2024
    QTest::mouseClick(fixture.control("SpeedButton2"), Qt::LeftButton); // 28 March 2025
    QTest::mouseClick(fixture.control("Button1"), Qt::LeftButton); // snake eyes lose 100
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("You Lose Total 400"));
    // With the timer stopped, only the reset could write the 8:20 clock time, and it must not.
    stopTimer(fixture);
    fixture.clock.set(QDateTime(QDate(2024, 2, 29), QTime(8, 20, 0)));

    QTest::mouseClick(fixture.control("SpeedButton3"), Qt::LeftButton);

    QCOMPARE(fixture.errorBoxes,
        QStringList {QStringLiteral("Kestra v1.1: Invalid argument to date encode.")});
    const CalendarModel &calendar = fixture.form->calendar();
    // The day 29 was written and the month was not, so the model reads 29 March 2025.
    QCOMPARE(QDate(calendar.Year(), calendar.Month(), calendar.Day()), QDate(2025, 3, 29));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("You Lose Total 400"));
    QCOMPARE(fixture.form->state().game.Bankroll, 400);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("March"));
    QCOMPARE(fixture.caption("SpeedButton2"), QStringLiteral("2025"));
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("8:15:00 am"));
}

// Each step ends by writing the time of the moment, not the one of the activation.
void TestForm1Calendar::stepsRewriteTheTimeCaption_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");

    QTest::newRow("next month by the up arrow") << "SpinButton1Up"
                                                << "July"
                                                << "2024";
    QTest::newRow("previous month by the down arrow") << "SpinButton1Down"
                                                      << "May"
                                                      << "2024";
    QTest::newRow("next month by the month caption") << "SpeedButton1"
                                                     << "July"
                                                     << "2024";
    QTest::newRow("next year") << "SpeedButton2"
                               << "June"
                               << "2025";
    // The reset row takes month and year from the clock, June 2024, so its captions match the
    // starting ones.
    QTest::newRow("reset") << "SpeedButton3"
                           << "June"
                           << "2024";
}

void TestForm1Calendar::stepsRewriteTheTimeCaption()
{
    QFETCH(QString, control);
    QFETCH(QString, month);
    QFETCH(QString, year);

    FormFixture fixture;
    fixture.clock.set(QDateTime(QDate(2024, 6, 15), QTime(9, 0, 0)));
    fixture.createAndActivate();
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("9:00:00 am"));
    stopTimer(fixture);
    // 16:42:07 must appear in 12-hour form as "4:42:07 pm" after the step.
    fixture.clock.set(QDateTime(QDate(2024, 6, 15), QTime(16, 42, 7)));

    if (control.startsWith(QLatin1String("SpinButton1")))
        clickSpin(fixture.control("SpinButton1"), control.endsWith(QLatin1String("Up")));
    else
        QTest::mouseClick(fixture.control(qPrintable(control)), Qt::LeftButton);

    QCOMPARE(fixture.caption("Button2"), QStringLiteral("4:42:07 pm"));
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Calendar::dayCellClickSetsTheDay()
{
    FormFixture fixture;
    fixture.createAndActivate();
    auto *grid = fixture.form->findChild<CalendarGrid *>("Calendar1");
    // Find the cell of the 20th and click it.
    QPoint cell;
    // The grid is scanned in 2-pixel steps and the scan stops at the first point whose cell holds
    // day 20; an unset point means it was not found.
    for (int y = 0; y < grid->height() && cell.isNull(); y += 2)
        for (int x = 0; x < grid->width() && cell.isNull(); x += 2)
            if (grid->dayAt(QPoint(x, y)) == 20)
                cell = QPoint(x, y);
    QVERIFY(!cell.isNull());
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell);
    QCOMPARE(fixture.form->calendar().Day(), 20);
    // The fixture's default date is in June 2024, so the click selects 20 June 2024.
    QCOMPARE(grid->shownDate(), QDate(2024, 6, 20));
}

void TestForm1Calendar::arrowKeysMoveTheShownDay_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("year");

    // The window starts on 15 June 2024.
    QTest::newRow("right") << QList<int> {Qt::Key_Right} << QDate(2024, 6, 16) << "2024";
    QTest::newRow("left") << QList<int> {Qt::Key_Left} << QDate(2024, 6, 14) << "2024";
    // Up and Down move by 7 days but never leave the month. 15 becomes 8, then 1, and a third Up
    // stays at 1. Down goes 15, 22, 29, and a third Down would be 36, so it stays at 29.
    QTest::newRow("up twice") << QList<int> {Qt::Key_Up, Qt::Key_Up} << QDate(2024, 6, 1) << "2024";
    QTest::newRow("up three times stays in June")
        << QList<int> {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << QDate(2024, 6, 1) << "2024";
    QTest::newRow("down twice") << QList<int> {Qt::Key_Down, Qt::Key_Down} << QDate(2024, 6, 29)
                                << "2024";
    QTest::newRow("down three times stays in June")
        << QList<int> {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QDate(2024, 6, 29) << "2024";
}

void TestForm1Calendar::arrowKeysMoveTheShownDay()
{
    QFETCH(QList<int>, keys);
    QFETCH(QDate, shown);
    QFETCH(QString, year);

    FormFixture fixture;
    fixture.createAndActivate();
    auto *grid = fixture.control<CalendarGrid>("Calendar1");
    // Key clicks go to the focused widget, so the grid needs focus first.
    grid->setFocus();
    for (const int key : keys)
        QTest::keyClick(grid, Qt::Key(key));
    QCOMPARE(fixture.form->calendar().Day(), shown.day());
    QCOMPARE(grid->shownDate(), shown);
    // The day is written as a click writes it: the captions stay as they were.
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("June"));
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Calendar::heldMonthArrowStopsAtTheErrorBox()
{
    FormFixture fixture;
    // Starting on 15 November 9999, the first step reaches December 9999, and the next would pass
    // year 9999.
    fixture.clock.set(QDateTime(QDate(9999, 11, 15), QTime(9, 0)));
    fixture.createAndActivate();
    // The error box is modal, as the real one is; the mouse is released over it.
    int boxes = 0;
    // The hook records the text and runs a real modal dialog, so the box takes the mouse away from
    // the held arrow as a modal box does.
    setErrorBoxHook([&](const QString &, const QString &text) {
        ++boxes;
        fixture.errorBoxes << text;
        QDialog box(fixture.form.get());
        box.resize(120, 60);
        // The mouse is released over the box after the initial repeat delay. With window-system
        // mouse handling, the application sees the button go up there, not on the arrow.
        QTimer::singleShot(SpinButton::InitialRepeatDelay, &box, [&box] {
            QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(60, 30));
            box.accept();
        });
        box.exec();
    });
    // Held on the up arrow: December 9999, then a step past the year 9999.
    QWidget *spin = fixture.control("SpinButton1");
    // Pressed and never released on the arrow itself, so the arrow's auto-repeat keeps stepping.
    QTest::mousePress(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 4));
    QTRY_COMPARE(boxes, 1);
    // This waits long enough for the first repeat and five more; a count still at 1 shows the
    // repeating stopped at the box.
    QTest::qWait(SpinButton::InitialRepeatDelay + 5 * SpinButton::RepeatInterval);
    QCOMPARE(boxes, 1);
    // This hook stores the text alone, so the entry carries no caption prefix, unlike the
    // fixture's own records in the other tests.
    QCOMPARE(fixture.errorBoxes.last(), QStringLiteral("Invalid argument to date encode."));
    // The hook is cleared so nothing later calls a lambda that refers to this test's locals.
    setErrorBoxHook({});
}

// QTEST_MAIN supplies main() and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestForm1Calendar)
#include "tst_form1calendar.moc"
