/*
 * Drives the main window from the keyboard with a fixed clock. It checks that each window key
 * reaches its command from any focused control and leaves the focus where it was, except where the
 * drive list uses Page Up and Page Down itself. The data functions cross WindowKeys with
 * FocusableControls or the time dialog's controls, one row per pair. Each test builds a fresh
 * FormFixture, sets the clock and fakes before createAndActivate, focuses a control, sends the
 * key, and waits with QTRY for the visible effect. Further tests cover the Reset key, tooltips,
 * the key bindings given to screen readers, and Ctrl+Q saving the settings.
 */
#include "formfixture.h"

#include "controls/calendargrid.h"
#include "controls/spinbutton.h"
#include "formsupport/helpviewer.h"
#include "timeset/spinedit.h"
#include "timeset/timeset.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace {

// The window's commands that have a key.
enum class Command { NextMonth, PreviousMonth, NextYear, PreviousYear, Reset, Help, Close };

// One window key: the name goes into row titles, the sequence is what the test sends, and the
// command picks which effect the test waits for.
struct WindowKey
{
    const char *name;
    QKeySequence key;
    Command command;
};

// Shared by two data functions, so a key added here is tried at every focusable control of the
// window and at every control of the time dialog.
const WindowKey WindowKeys[] = {
    {"Page Down", QKeySequence(Qt::Key_PageDown), Command::NextMonth},
    {"Page Up", QKeySequence(Qt::Key_PageUp), Command::PreviousMonth},
    {"Ctrl+Page Down", QKeySequence(Qt::CTRL | Qt::Key_PageDown), Command::NextYear},
    {"Ctrl+Page Up", QKeySequence(Qt::CTRL | Qt::Key_PageUp), Command::PreviousYear},
    {"Ctrl+R", QKeySequence(Qt::CTRL | Qt::Key_R), Command::Reset},
    {"F1", QKeySequence(Qt::Key_F1), Command::Help},
    {"Ctrl+Q", QKeySequence(Qt::CTRL | Qt::Key_Q), Command::Close},
};

// Every control of the window that takes the focus, in the order of the Tab key.
const char *const FocusableControls[] = {"RadioButton1", "RadioButton2", "RadioButton3", "Mhgauge1",
    "Calendar1", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6", "BitBtn7", "PieBtn", "BitBtn11",
    "BitBtn12", "BitBtn13", "BitBtn14", "MhDice1", "MhDice2", "Button1", "ListBox1", "SpinButton1",
    "SpinButton2", "Button2", "BitBtn1"};

// How the time dialog's showing ends.
enum class Ending { StillOpen, Ok, Cancel };

} // namespace

// Lets Command and Ending be test-data columns read back with QFETCH.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Ending)

// The window's keys: each reaches a command wherever the focus is, and leaves the focus there,
// unless the focused control uses the key itself.
class TestForm1Keyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysStepTheCalendar_data();
    void keysStepTheCalendar();
    void windowKeysLeaveTheFocusedControlItsOwn_data();
    void windowKeysLeaveTheFocusedControlItsOwn();
    void timeDialogControlsKeepTheirKeys_data();
    void timeDialogControlsKeepTheirKeys();
    void resetKeyRestoresTheBankroll();
    void tooltipsShowTheLayoutsHints_data();
    void tooltipsShowTheLayoutsHints();
    void screenReadersGetTheKeys_data();
    void screenReadersGetTheKeys();
    void quitKeyClosesAndSaves();

private:
    // Reads the date from the form's calendar model rather than from the grid, so
    // keysStepTheCalendar can check the model and the grid's own shownDate separately.
    static QDate shownDate(const FormFixture &fixture)
    {
        const CalendarModel &calendar = fixture.form->calendar();
        return QDate(calendar.Year(), calendar.Month(), calendar.Day());
    }
};

void TestForm1Keyboard::keysStepTheCalendar_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");

    // Start date 15 December 2023.
    const QKeySequence pageDown(Qt::Key_PageDown);
    const QKeySequence pageUp(Qt::Key_PageUp);
    const QKeySequence controlPageDown(Qt::CTRL | Qt::Key_PageDown);
    const QKeySequence controlPageUp(Qt::CTRL | Qt::Key_PageUp);
    // A month forward from 15 December 2023 crosses the year, so both the month and the year
    // captions change to January and 2024.
    QTest::newRow("page down, next month, from the first day of the week button")
        << "BitBtn7" << pageDown << QDate(2024, 1, 15) << "January"
        << "2024";
    QTest::newRow("page up, previous month, from the calendar")
        << "Calendar1" << pageUp << QDate(2023, 11, 15) << "November"
        << "2023";
    QTest::newRow("control page down, next year, from the roll button")
        << "Button1" << controlPageDown << QDate(2024, 12, 15) << "December"
        << "2024";
    QTest::newRow("control page up, previous year, from a radio button")
        << "RadioButton3" << controlPageUp << QDate(2022, 12, 15) << "December"
        << "2022";
    QTest::newRow("page down from the month arrows")
        << "SpinButton1" << pageDown << QDate(2024, 1, 15) << "January"
        << "2024";
}

void TestForm1Keyboard::keysStepTheCalendar()
{
    QFETCH(QString, focused);
    QFETCH(QKeySequence, key);
    QFETCH(QDate, shown);
    QFETCH(QString, month);
    QFETCH(QString, year);

    FormFixture fixture;
    // The clock is set before createAndActivate, so the calendar opens on 15 December 2023.
    fixture.clock.set(QDateTime(QDate(2023, 12, 15), QTime(9, 0)));
    fixture.createAndActivate();
    QWidget *focus = fixture.control(qPrintable(focused));
    focus->setFocus();
    // The key is sent only once the focus is confirmed, so it goes to the control the row names.
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    QTest::keySequence(QApplication::focusWidget(), key);
    // A button's key clicks it as a short press, shown before the click.
    QTRY_COMPARE(shownDate(fixture), shown);
    // The grid must show the same date as the model, not just the captions.
    QCOMPARE(fixture.form->findChild<CalendarGrid *>("Calendar1")->shownDate(), shown);
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    // The key must not move the focus away from the control that had it.
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Keyboard::windowKeysLeaveTheFocusedControlItsOwn_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("controlsOwn");

    // Each key of the window with the focus on each control. Page Up and Page Down are the drive
    // list's own keys: they move its letter there, as in any list.
    for (const char *focused : FocusableControls) {
        for (const WindowKey &key : WindowKeys) {
            // Only ListBox1 with Page Up or Page Down keeps the key. The 23 controls and 7 keys
            // give 161 rows, and 2 of them expect the list to handle the key.
            const bool controlsOwn = QByteArray(focused) == "ListBox1"
                && (key.command == Command::NextMonth || key.command == Command::PreviousMonth);
            // Titles such as "Ctrl+R at Calendar1" name the failing pair.
            QTest::addRow("%s at %s", key.name, focused)
                << QString::fromLatin1(focused) << key.key << key.command << controlsOwn;
        }
    }
}

void TestForm1Keyboard::windowKeysLeaveTheFocusedControlItsOwn()
{
    QFETCH(QString, focused);
    QFETCH(QKeySequence, key);
    QFETCH(Command, command);
    QFETCH(bool, controlsOwn);

    FormFixture fixture;
    fixture.clock.set(QDateTime(QDate(2023, 12, 15), QTime(9, 0)));
    fixture.createAndActivate();
    auto *drives = fixture.control<QListWidget>("ListBox1");
    // The list's starting row is kept so the test can check that no other key moves it.
    const int drive = drives->currentRow();
    QCOMPARE(fixture.caption("Label3"), QStringLiteral("Drive C"));
    QWidget *focus = fixture.control(qPrintable(focused));
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    QTest::keySequence(focus, key);
    if (controlsOwn) {
        // The list's letter moves, and choosing it reports the drive.
        const int step = command == Command::NextMonth ? 1 : -1;
        QTRY_VERIFY(drives->currentRow() * step > drive * step);
        // The caption's letter follows the row: row 0 gives "Drive A" and row 3 gives "Drive D".
        QCOMPARE(fixture.caption("Label3"),
            QStringLiteral("Drive ") + QChar(u'A' + drives->currentRow()));
        // No button took the key: a button's key presses it at once and clicks it just after.
        for (const char *button : {"SpeedButton1", "SpeedButton2", "SpeedButton3"})
            QVERIFY(!fixture.control<QToolButton>(button)->isDown());
        // The calendar stays on 15 December 2023, so the page key never reached the window.
        QCOMPARE(shownDate(fixture), QDate(2023, 12, 15));
        QCOMPARE(QApplication::focusWidget(), focus);
        QVERIFY(fixture.errorBoxes.isEmpty());
        return;
    }

    // Each command's visible effect, counted from 15 December 2023.
    switch (command) {
    case Command::NextMonth:
        QTRY_COMPARE(shownDate(fixture), QDate(2024, 1, 15));
        break;
    case Command::PreviousMonth:
        QTRY_COMPARE(shownDate(fixture), QDate(2023, 11, 15));
        break;
    case Command::NextYear:
        QTRY_COMPARE(shownDate(fixture), QDate(2024, 12, 15));
        break;
    case Command::PreviousYear:
        QTRY_COMPARE(shownDate(fixture), QDate(2022, 12, 15));
        break;
    case Command::Reset:
        // Reset blanks the game's message line to a single space.
        QTRY_COMPARE(fixture.caption("Label9"), QStringLiteral(" "));
        break;
    case Command::Help:
        QTRY_VERIFY(helpViewer() && helpViewer()->isVisible());
        // The viewer is closed so it does not stay open after this row.
        helpViewer()->close();
        break;
    case Command::Close:
        QTRY_VERIFY(!fixture.form->isVisible());
        // Closing the window writes the settings file.
        QVERIFY(QFile::exists(fixture.settingsFile()));
        break;
    }
    // The focused control keeps its state, and the focus stays with it while the window is open.
    QCOMPARE(drives->currentRow(), drive);
    // Help opens another window and Close hides the form, so the focus is not compared for them.
    if (command != Command::Help && command != Command::Close)
        QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Keyboard::timeDialogControlsKeepTheirKeys_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<Ending>("ending");

    // At 9:05 with the search path C:\DOS;C:\WINDOWS. What the focused control shows after the
    // key: a spin edit its number, the list its selected row (a list of one row's height pages
    // as QListView does: by nothing). Nothing, where the key does nothing to the control.
    const QKeySequence up(Qt::Key_Up), down(Qt::Key_Down), pageUp(Qt::Key_PageUp),
        pageDown(Qt::Key_PageDown), enter(Qt::Key_Return), escape(Qt::Key_Escape),
        space(Qt::Key_Space);
    // The hours start at 9. Up and Down step by 1. Page Up gives 19, a step of 10. Page Down gives
    // 0, since 9 - 10 would be below zero.
    QTest::newRow("Up at the hours") << "SpinEdit1" << up << "10" << Ending::StillOpen;
    QTest::newRow("Down at the hours") << "SpinEdit1" << down << "8" << Ending::StillOpen;
    QTest::newRow("Page Up at the hours") << "SpinEdit1" << pageUp << "19" << Ending::StillOpen;
    QTest::newRow("Page Down at the hours") << "SpinEdit1" << pageDown << "0" << Ending::StillOpen;
    // The minutes start at 5: Page Up gives 15 and Page Down gives 0.
    QTest::newRow("Page Up at the minutes") << "SpinEdit2" << pageUp << "15" << Ending::StillOpen;
    QTest::newRow("Page Down at the minutes")
        << "SpinEdit2" << pageDown << "0" << Ending::StillOpen;
    // The path list holds C:\DOS at row 0 and C:\WINDOWS at row 1. Down and End both reach row 1.
    QTest::newRow("Down at the path") << "ListBox1" << down << "1" << Ending::StillOpen;
    QTest::newRow("End at the path")
        << "ListBox1" << QKeySequence(Qt::Key_End) << "1" << Ending::StillOpen;
    // An empty value means the control's state is not compared.
    QTest::newRow("Page Down at the path") << "ListBox1" << pageDown << "" << Ending::StillOpen;
    QTest::newRow("Page Up at the path") << "ListBox1" << pageUp << "" << Ending::StillOpen;
    // Enter presses the default button, OK, unless a button has the focus; Esc cancels.
    QTest::newRow("Enter at the hours") << "SpinEdit1" << enter << "9" << Ending::Ok;
    // Enter at the list leaves its row at 0 and presses OK.
    QTest::newRow("Enter at the path") << "ListBox1" << enter << "0" << Ending::Ok;
    QTest::newRow("Enter at OK") << "OKBtn" << enter << "" << Ending::Ok;
    // A focused Cancel takes Enter itself, so the dialog is cancelled rather than accepted.
    QTest::newRow("Enter at Cancel") << "CancelBtn" << enter << "" << Ending::Cancel;
    QTest::newRow("Space at OK") << "OKBtn" << space << "" << Ending::Ok;
    QTest::newRow("Space at Cancel") << "CancelBtn" << space << "" << Ending::Cancel;
    // Each control gets an Esc row, plus a row for every window key, and each window key must
    // leave the dialog open.
    for (const char *focused : {"SpinEdit1", "SpinEdit2", "ListBox1", "OKBtn", "CancelBtn"}) {
        QTest::addRow("Esc at %s", focused)
            << QString::fromLatin1(focused) << escape << "" << Ending::Cancel;
        // The window's keys belong to the window behind the dialog.
        for (const WindowKey &key : WindowKeys) {
            // The page keys are skipped for the spin edits and the list, which use those keys
            // themselves in the rows above. Only the two buttons get them as window keys.
            const bool pages
                = key.command == Command::NextMonth || key.command == Command::PreviousMonth;
            if (pages && QByteArray(focused) != "OKBtn" && QByteArray(focused) != "CancelBtn")
                continue;
            QTest::addRow("%s at %s", key.name, focused)
                << QString::fromLatin1(focused) << key.key << "" << Ending::StillOpen;
        }
    }
}

void TestForm1Keyboard::timeDialogControlsKeepTheirKeys()
{
    QFETCH(QString, focused);
    QFETCH(QKeySequence, key);
    QFETCH(QString, shown);
    QFETCH(Ending, ending);

    FormFixture fixture;
    // The fake DOS time and PATH give the dialog 9:05 and two path entries to show.
    fixture.clock.set(QDateTime(QDate(2023, 12, 15), QTime(9, 5)));
    fixture.dos.dosTime = {9, 5, 0, 0};
    fixture.dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
    fixture.createAndActivate();
    // The dialog exists before it is shown, so it can be found by its object name.
    auto *dialog = fixture.form->findChild<TTimeDialog *>(QStringLiteral("TimeDialog"));
    QVERIFY(dialog);

    bool answered = false;
    QString after;
    bool openAfter = false;
    // The zero-delay timer fires while the Button2 click is still being handled, with the dialog
    // showing. This is why answered must be true as soon as the click returns.
    QTimer::singleShot(0, this, [&] {
        // On every exit from the lambda, including a failed QVERIFY that returns early, an open
        // dialog is rejected so the click can return.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget *control = dialog->findChild<QWidget *>(focused);
        QVERIFY(control);
        control->setFocus();
        // The focus may land on a child of the control, as with a spin edit's editor.
        QTRY_VERIFY(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
        // A spin edit's own editor has the focus.
        QTest::keySequence(QApplication::focusWidget(), key);
        // Records the value the row compares: a spin edit's number or a list's current row.
        if (auto *spin = qobject_cast<SpinEdit *>(control))
            after = QString::number(spin->value());
        else if (auto *list = qobject_cast<QAbstractItemView *>(control))
            after = QString::number(list->currentIndex().row());
        openAfter = dialog->isVisible();
        answered = true;
    });
    QTest::mouseClick(fixture.control("Button2"), Qt::LeftButton);
    // If this fails, the lambda never ran and nothing else below means anything.
    QVERIFY(answered);

    if (!shown.isEmpty())
        QCOMPARE(after, shown);
    QCOMPARE(openAfter, ending == Ending::StillOpen);
    if (ending != Ending::StillOpen)
        QCOMPARE(dialog->result(), ending == Ending::Ok ? QDialog::Accepted : QDialog::Rejected);
    // OK sets the clock to the time shown.
    QCOMPARE(fixture.dos.timeWrites.size(), std::size_t(ending == Ending::Ok ? 1 : 0));
    // Nothing reached the window behind.
    QCOMPARE(shownDate(fixture), QDate(2023, 12, 15));
    // "Total 500" is still shown, so no Reset reached the window.
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Total 500"));
    QVERIFY(fixture.form->isVisible());
    // F1 never opened the help viewer behind the dialog.
    QVERIFY(!helpViewer() || !helpViewer()->isVisible());
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Keyboard::resetKeyRestoresTheBankroll()
{
    FormFixture fixture;
    // Dice of 1 and 1 lose the $100 bet on the come-out roll, taking the bankroll from 500 to 400.
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    fixture.clock.set(QDateTime(QDate(2025, 1, 31), QTime(9, 0)));
    fixture.createAndActivate();
    fixture.control("Button1")->setFocus();
    // Space at the focused Roll button rolls.
    QTest::keyClick(fixture.control("Button1"), Qt::Key_Space);
    QTRY_COMPARE(fixture.form->state().game.Bankroll, 400);
    QTest::keySequence(fixture.control("Button1"), QKeySequence(Qt::Key_PageDown));
    // Page Down from 31 January 2025 lands on 28 February, because February has no 31st.
    QTRY_COMPARE(shownDate(fixture), QDate(2025, 2, 28));

    QTest::keySequence(fixture.control("Button1"), QKeySequence(Qt::CTRL | Qt::Key_R));
    QTRY_COMPARE(fixture.form->state().game.Bankroll, 500);
    // Reset returns to January but keeps the day 28 from the February step rather than the clock's
    // 31.
    QCOMPARE(shownDate(fixture), QDate(2025, 1, 28));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral(" "));
}

void TestForm1Keyboard::tooltipsShowTheLayoutsHints_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");

    // The controls with keys of the window: their hints do not name the keys.
    QTest::newRow("month name") << "SpeedButton1"
                                << "Next Month";
    QTest::newRow("year") << "SpeedButton2"
                          << "Click for next year";
    QTest::newRow("reset") << "SpeedButton3"
                           << "Start Date and Game";
    QTest::newRow("month arrows") << "SpinButton1"
                                  << "Change Month";
}

void TestForm1Keyboard::tooltipsShowTheLayoutsHints()
{
    QFETCH(QString, control);
    QFETCH(QString, shown);

    FormFixture fixture;
    fixture.createAndActivate();
    QWidget *widget = fixture.control(qPrintable(control));
    // The tooltip event is sent straight to the control at (2, 2) instead of hovering with the
    // mouse, so no hover delay is involved.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), shown);
    // The control's toolTip property and the text shown must agree.
    QCOMPARE(widget->toolTip(), shown);
    // Hidden again so the next row starts with no tooltip visible.
    QToolTip::hideText();
}

void TestForm1Keyboard::screenReadersGetTheKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");

    // Tool buttons carry their key on the press action. The month arrows carry PgDown on increase
    // and PgUp on decrease.
    const QString press = QAccessibleActionInterface::pressAction();
    QTest::newRow("month name") << "SpeedButton1" << press << "PgDown";
    QTest::newRow("year") << "SpeedButton2" << press << "Ctrl+PgDown";
    QTest::newRow("reset") << "SpeedButton3" << press << "Ctrl+R";
    QTest::newRow("next month arrow")
        << "SpinButton1" << QAccessibleActionInterface::increaseAction() << "PgDown";
    QTest::newRow("previous month arrow")
        << "SpinButton1" << QAccessibleActionInterface::decreaseAction() << "PgUp";
}

void TestForm1Keyboard::screenReadersGetTheKeys()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, key);

    FormFixture fixture;
    fixture.createAndActivate();
    QAccessibleInterface *accessible
        = QAccessible::queryAccessibleInterface(fixture.control(qPrintable(control)));
    QVERIFY(accessible && accessible->actionInterface());
    // Exactly one binding per action, in QKeySequence's portable text.
    QCOMPARE(accessible->actionInterface()->keyBindingsForAction(action), QStringList {key});
}

void TestForm1Keyboard::quitKeyClosesAndSaves()
{
    FormFixture fixture;
    fixture.createAndActivate();
    // No settings file exists before closing, so the file found afterwards comes from the quit.
    QVERIFY(!QFile::exists(fixture.settingsFile()));
    // Ctrl+Q is sent at the drive list, which keeps the page keys but not this one.
    QTest::keySequence(fixture.control("ListBox1"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY(!fixture.form->isVisible());
    QVERIFY(QFile::exists(fixture.settingsFile()));
}

QTEST_MAIN(TestForm1Keyboard)
#include "tst_form1keyboard.moc"
