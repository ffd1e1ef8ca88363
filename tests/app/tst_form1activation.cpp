/*
 * Checks the main window's one-time activation: it fills the state, captions, drive list, calendar
 * and window font once, just after the window first appears, and never again. Each test builds its
 * own FormFixture; create gives an unactivated form and createAndActivate an activated one.
 * NoActivation swallows WindowActivate events to mimic a desktop that never focuses the window.
 * FirstPaint records a label's caption and the window font at its first paint, which shows whether
 * activation finished before anything was drawn.
 */
#include "formfixture.h"

#include <QListWidget>
#include <QWindow>

namespace {

// A platform, or a desktop without a window manager, that never gives the window the focus.
class NoActivation : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true drops WindowActivate. Installed on the application, it drops the event
        // for every window, while all other events pass on.
        return event->type() == QEvent::WindowActivate || QObject::eventFilter(watched, event);
    }
};

// Notes the caption a label has when it is first painted, and the window font then.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QLabel *label)
        : m_label(label)
    {
        label->installEventFilter(this);
    }

    bool painted = false;
    QString caption;
    QString windowFontFamily;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first Paint of the watched label is noted; later repaints leave the values
        // alone.
        if (watched == m_label && event->type() == QEvent::Paint && !painted) {
            painted = true;
            caption = m_label->text();
            windowFontFamily = m_label->window()->font().family();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_label;
};

} // namespace

class TestForm1Activation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startValues();
    void runsOnceOnly();
    void runsJustAfterAppearingWithoutFocus();
    void runsOnceWhenTheWindowAppearsAgain();
    void firstFrameShowsTheActivation();
    void captionsAfterActivation();
    void windowFontBecomesArial();
    void systemDateBeyondTheCalendar_data();
    void systemDateBeyondTheCalendar();
};

void TestForm1Activation::startValues()
{
    FormFixture fixture;
    TForm1 &form = fixture.create();
    // Before activation the bankroll is still 0; the start values below appear only once
    // activation has run.
    QVERIFY(!form.isActivated());
    QCOMPARE(form.state().game.Bankroll, 0);

    fixture.createAndActivate();
    const MainWindowState &state = fixture.form->state();
    QCOMPARE(state.CurrentDrive, 3);
    QCOMPARE(state.SpaceUnit, 2);
    QCOMPARE(state.LanguageOffset, 0);
    QCOMPARE(state.game.RollCount, 0);
    QCOMPARE(state.game.Bankroll, 500);
    QCOMPARE(state.game.BetAmount, 100);
    QCOMPARE(state.game.PointTotal, 0);
    QCOMPARE(state.start.TodayYear, 2024);
    QCOMPARE(state.start.TodayMonth, 6);
    QCOMPARE(state.start.TodayDay, 15);
}

void TestForm1Activation::runsOnceOnly()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    auto *list = fixture.control<QListWidget>("ListBox1");
    // One item per drive letter, A to Z.
    QCOMPARE(list->count(), 26);

    // Away to another window and back, as after a modal window or another program.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Leaving the window and activating it again leaves 26 rows, so the list is not filled a
    // second time.
    QCOMPARE(list->count(), 26);
}

void TestForm1Activation::runsJustAfterAppearingWithoutFocus()
{
    FormFixture fixture;
    TForm1 &form = fixture.create();
    NoActivation noActivation;
    // On the application, so the form never gets WindowActivate. Activation must then be triggered
    // by the window appearing alone.
    qApp->installEventFilter(&noActivation);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.isActivated());
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Total 500"));
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("2:05:09 pm"));
}

void TestForm1Activation::runsOnceWhenTheWindowAppearsAgain()
{
    FormFixture fixture;
    TForm1 &form = fixture.createAndActivate();
    auto *language = fixture.control("SpinButton2");
    // A click 4 pixels from the top hits the upper half of the spin button, which moves to the
    // next language, so June becomes Junio.
    QTest::mouseClick(language, Qt::LeftButton, {}, QPoint(language->width() / 2, 4));
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("Junio"));

    // Minimised and back, or hidden and shown: the window appears again.
    form.showMinimized();
    form.showNormal();
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Gives any activation queued by the re-show time to run. A second run would have reset the
    // caption to June.
    QTest::qWait(50);
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("Junio"));
    QCOMPARE(fixture.control<QListWidget>("ListBox1")->count(), 26);
}

void TestForm1Activation::firstFrameShowsTheActivation()
{
    FormFixture fixture;
    TForm1 &form = fixture.create();
    FirstPaint firstPaint(fixture.control<QLabel>("Label9"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(firstPaint.painted);
    // The first paint already has the activated caption and the Arial font, so activation ran
    // before the window was drawn.
    QCOMPARE(firstPaint.caption, QStringLiteral("Total 500"));
    QCOMPARE(firstPaint.windowFontFamily, QStringLiteral("Arial"));
}

void TestForm1Activation::captionsAfterActivation()
{
    FormFixture fixture;
    fixture.createAndActivate();
    QCOMPARE(fixture.caption("Label8"), QStringLiteral("EZ Craps Game"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Total 500"));
    QCOMPARE(fixture.caption("Label3"), QStringLiteral("Drive C"));
    QCOMPARE(fixture.caption("Label10"), QString());
    QCOMPARE(fixture.caption("SpeedButton1"), QStringLiteral("June"));
    QCOMPARE(fixture.caption("SpeedButton2"), QStringLiteral("2024"));
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("2:05:09 pm"));

    auto *list = fixture.control<QListWidget>("ListBox1");
    QStringList letters;
    for (int i = 0; i < list->count(); ++i)
        letters << list->item(i)->text();
    QCOMPARE(letters.join(QString()), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QCOMPARE(list->currentRow(), 2);

    auto *detail = fixture.control("BitBtn1");
    QVERIFY(detail->isVisible());
    QVERIFY(detail->isEnabled());
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Activation::windowFontBecomesArial()
{
    FormFixture fixture;
    fixture.createAndActivate();
    QCOMPARE(fixture.form->font().family(), QStringLiteral("Arial"));
    QCOMPARE(fixture.form->font().pixelSize(), 13);
    // Controls of the window font follow; those with their own font keep it.
    QCOMPARE(fixture.control("Label6")->font().family(), QStringLiteral("Arial"));
    QCOMPARE(fixture.control("Label6")->font().pixelSize(), 13);
    // Label2 has its own 16-pixel font and keeps it when the window font changes.
    QCOMPARE(fixture.control("Label2")->font().pixelSize(), 16);
}

void TestForm1Activation::systemDateBeyondTheCalendar_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("failed");
    QTest::newRow("after the year 9999") << QDate(10002, 6, 23) << QDate(9999, 12, 31) << "December"
                                         << "9999" << true;
    QTest::newRow("the first day after the year 9999")
        << QDate(10000, 1, 1) << QDate(9999, 12, 31) << "December"
        << "9999" << true;
    // Qt counts the year before 1 as -1.
    QTest::newRow("before the year 1") << QDate(-1, 11, 25) << QDate(1, 1, 1) << "January"
                                       << "1" << true;
    QTest::newRow("the last day it shows")
        << QDate(9999, 12, 31) << QDate(9999, 12, 31) << "December"
        << "9999" << false;
    QTest::newRow("the first day it shows") << QDate(1, 1, 1) << QDate(1, 1, 1) << "January"
                                            << "1" << false;
}

void TestForm1Activation::systemDateBeyondTheCalendar()
{
    QFETCH(QDate, today);
    QFETCH(QDate, shown);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(bool, failed);
    FormFixture fixture;
    fixture.clock.set(QDateTime(today, QTime(14, 5, 9)));
    TForm1 &form = fixture.createAndActivate();
    const QStringList expectedBoxes = failed
        ? QStringList {QStringLiteral("Kestra v1.1: Invalid argument to date encode.")}
        : QStringList();
    // Waits for the error box, then waits another 50 ms and checks again, so a second, late box
    // also fails the row.
    QTRY_COMPARE(fixture.errorBoxes, expectedBoxes);
    QTest::qWait(50);
    QCOMPARE(fixture.errorBoxes, expectedBoxes);
    // The calendar on the nearest date it shows, the start date with it; the rest of the window
    // filled as on any day.
    const CalendarModel &calendar = form.calendar();
    // Dates outside 1 to 9999 are clamped to the nearest end. The start date follows the clamped
    // date, not the clock.
    QCOMPARE(QDate(calendar.Year(), calendar.Month(), calendar.Day()), shown);
    QCOMPARE(form.state().start.TodayYear, shown.year());
    QCOMPARE(form.state().start.TodayMonth, shown.month());
    QCOMPARE(form.state().start.TodayDay, shown.day());
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    QCOMPARE(fixture.caption("Button2"), QStringLiteral("2:05:09 pm"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Total 500"));
    // The rest of activation still runs after the error: the time caption, bankroll and the 26
    // drive letters are all in place.
    QCOMPARE(fixture.control<QListWidget>("ListBox1")->count(), 26);
}

QTEST_MAIN(TestForm1Activation)
#include "tst_form1activation.moc"
