#include "formfixture.h"

#include "controls/calendargrid.h"
#include "controls/spinbutton.h"

#include <QAccessible>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QTimer>
#include <QToolTip>

// The window's keys: each reaches a command wherever the focus is, and leaves the focus there.
class TestForm1Keyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysStepTheCalendar_data();
    void keysStepTheCalendar();
    void resetKeyRestoresTheBankroll();
    void tooltipsShowTheLayoutsHints_data();
    void tooltipsShowTheLayoutsHints();
    void screenReadersGetTheKeys_data();
    void screenReadersGetTheKeys();
    void quitKeyClosesAndSaves();

private:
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
    fixture.clock.set(QDateTime(QDate(2023, 12, 15), QTime(9, 0)));
    fixture.createAndActivate();
    QWidget *focus = fixture.control(qPrintable(focused));
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    QTest::keySequence(QApplication::focusWidget(), key);
    // A button's key clicks it as a short press, shown before the click.
    QTRY_COMPARE(shownDate(fixture), shown);
    QCOMPARE(fixture.form->findChild<CalendarGrid *>("Calendar1")->shownDate(), shown);
    QCOMPARE(fixture.caption("SpeedButton1"), month);
    QCOMPARE(fixture.caption("SpeedButton2"), year);
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(fixture.errorBoxes.isEmpty());
}

void TestForm1Keyboard::resetKeyRestoresTheBankroll()
{
    FormFixture fixture;
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 1});
    fixture.clock.set(QDateTime(QDate(2025, 1, 31), QTime(9, 0)));
    fixture.createAndActivate();
    fixture.control("Button1")->setFocus();
    QTest::keyClick(fixture.control("Button1"), Qt::Key_Space);
    QTRY_COMPARE(fixture.form->state().game.Bankroll, 400);
    QTest::keySequence(fixture.control("Button1"), QKeySequence(Qt::Key_PageDown));
    QTRY_COMPARE(shownDate(fixture), QDate(2025, 2, 28));

    QTest::keySequence(fixture.control("Button1"), QKeySequence(Qt::CTRL | Qt::Key_R));
    QTRY_COMPARE(fixture.form->state().game.Bankroll, 500);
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
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), shown);
    QCOMPARE(widget->toolTip(), shown);
    QToolTip::hideText();
}

void TestForm1Keyboard::screenReadersGetTheKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");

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
    QCOMPARE(accessible->actionInterface()->keyBindingsForAction(action), QStringList {key});
}

void TestForm1Keyboard::quitKeyClosesAndSaves()
{
    FormFixture fixture;
    fixture.createAndActivate();
    QVERIFY(!QFile::exists(fixture.settingsFile()));
    QTest::keySequence(fixture.control("ListBox1"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTRY_VERIFY(!fixture.form->isVisible());
    QVERIFY(QFile::exists(fixture.settingsFile()));
}

QTEST_MAIN(TestForm1Keyboard)
#include "tst_form1keyboard.moc"
