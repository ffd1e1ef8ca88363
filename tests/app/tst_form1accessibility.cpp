/*
 * Checks the main window TForm1 as a screen reader meets it, through a FormFixture whose fields
 * script the dice, clock, drives, gauge readings and clock-write answers. init installs record as
 * the announcement hook, so every accessible event the form raises during a test lands in the
 * file-scope lists recorded, recordedObjects and told; cleanup removes the hook before the fixture
 * goes. The layoutControls table drives the per-control naming checks, the completeness check and
 * the caption check, and reachable walks the accessibility tree from the window down, as a reader
 * would. Keyboard tests move the focus with real key clicks and read it back with focusName. Tests
 * that open modal windows answer them from timers that fire inside the modal event loops.
 */
#include "formfixture.h"

#include "controls/calendargrid.h"
#include "timeset/timeset.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Where a control's accessible name comes from.
enum class NameSource { Caption, Hint, Fixed, None };

// One row of the layout table: which widget, where its accessible name must come from, and what
// else the reader must get from it.
struct Control
{
    // The widget's objectName; it also serves as the data row tag.
    const char *name;
    NameSource source;
    // Read only when source is Fixed; nullptr elsewhere, which becomes an empty QString in the
    // data row.
    const char *fixedName = nullptr;
    // When true, the accessible Value must be non-empty and the Description must repeat it.
    bool showsValue = false;
};

// Every control of the main window's layout.
const QList<Control> &layoutControls()
{
    // A function-local static, built on the first call and shared by the data function,
    // noControlIsLeftOut and namesFollowChangedCaptions.
    static const QList<Control> controls = {
        {"Label3", NameSource::Caption},
        {"Label4", NameSource::Caption},
        {"Gauge1", NameSource::Hint, nullptr, true},
        {"Gauge2", NameSource::Hint, nullptr, true},
        {"Gauge3", NameSource::Hint, nullptr, true},
        {"Label5", NameSource::Caption},
        {"Label6", NameSource::Caption},
        {"Label7", NameSource::Caption},
        {"Gauge4", NameSource::Hint, nullptr, true},
        {"Label2", NameSource::Caption},
        {"Label8", NameSource::Caption},
        {"Label9", NameSource::Caption},
        {"Label10", NameSource::Caption},
        {"SpeedButton1", NameSource::Caption},
        {"SpeedButton2", NameSource::Caption},
        {"SpeedButton3", NameSource::Caption},
        // A frame without a caption; its radio buttons carry the names.
        {"GroupBox1", NameSource::None},
        {"RadioButton1", NameSource::Caption},
        {"RadioButton2", NameSource::Caption},
        {"RadioButton3", NameSource::Caption},
        {"Mhgauge1", NameSource::Fixed, "CPU speedometer", true},
        {"Calendar1", NameSource::Fixed, "Calendar", true},
        {"BitBtn3", NameSource::Hint},
        {"BitBtn4", NameSource::Hint},
        {"BitBtn5", NameSource::Hint},
        {"BitBtn6", NameSource::Hint},
        {"BitBtn7", NameSource::Hint},
        {"PieBtn", NameSource::Hint},
        {"BitBtn11", NameSource::Hint},
        // Two buttons share the hint "Background Color"; their names tell them apart.
        {"BitBtn12", NameSource::Fixed, "Window and Dice Color"},
        {"BitBtn13", NameSource::Hint},
        {"BitBtn14", NameSource::Fixed, "Pie Background Color"},
        {"MhDice1", NameSource::Fixed, "First Die", true},
        {"MhDice2", NameSource::Fixed, "Second Die", true},
        {"Button1", NameSource::Caption},
        {"ListBox1", NameSource::Hint},
        {"SpinButton1", NameSource::Hint},
        {"SpinButton2", NameSource::Hint},
        {"Button2", NameSource::Caption},
        {"BitBtn1", NameSource::Caption},
    };
    return controls;
}

// The interfaces a screen reader reaches by walking down from the window, by widget name.
void collectNamed(QAccessibleInterface *parent, QHash<QString, QAccessibleInterface *> &found)
{
    // Depth-first over the whole subtree. Unnamed widgets are not added but are still descended
    // into, so named controls inside them are found. A name seen twice keeps the later interface,
    // because QHash::insert replaces.
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (!child)
            continue;
        const auto *widget = qobject_cast<QWidget *>(child->object());
        if (widget && !widget->objectName().isEmpty())
            found.insert(widget->objectName(), child);
        collectNamed(child, found);
    }
}

// The window's own interface is the root and is not put in the hash; only its descendants are.
QHash<QString, QAccessibleInterface *> reachable(QWidget *form)
{
    QHash<QString, QAccessibleInterface *> found;
    collectNamed(QAccessible::queryAccessibleInterface(form), found);
    return found;
}

// Parallel lists: entry i of recorded and entry i of recordedObjects come from the same event.
// They live at file scope because record is a plain function handed to setAnnouncementHook and has
// nowhere else to keep them.
QList<QAccessible::Event> recorded;
QList<QObject *> recordedObjects;
// The outcomes a reader is told, in order.
QStringList told;

// Every event adds its type and object. Only events for which announcedText gives a non-empty
// outcome add to told, so told counts spoken outcomes and not raw events.
void record(QAccessibleEvent *event)
{
    recorded << event->type();
    recordedObjects << event->object();
    const QString outcome = announcedText(event);
    if (!outcome.isEmpty())
        told << outcome;
}

} // namespace

// The main window as a screen reader finds it.
class TestForm1Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlIsReachedAndNamed_data();
    void everyControlIsReachedAndNamed();
    void theWindowIsAWindowNamedKestra();
    void noControlIsLeftOut();
    void diceValuesFollowARoll();
    void gaugeValuesFollowActivation();
    void namesFollowChangedCaptions();
    void tabFollowsTheLayoutOrder();
    void tabEntersTheUnitsAtTheCheckedOne_data();
    void tabEntersTheUnitsAtTheCheckedOne();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void commandsAreHeardOnce_data();
    void commandsAreHeardOnce();
    void focusedControlKeepsItsNameAndDescription();
    void timeDialogOutcomeIsHeard_data();
    void timeDialogOutcomeIsHeard();

private:
    // Rebuilt by init before each test function and before each data row, so no form state carries
    // over between rows.
    std::unique_ptr<FormFixture> m_fixture;
};

void TestForm1Accessibility::init()
{
    // The dice, ticks and percentages are set before any create call, so the form reads them when
    // it starts. The three percentages reappear later as 61% on Gauge1 and 83% on Gauge3.
    m_fixture = std::make_unique<FormFixture>();
    m_fixture->dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {2, 5});
    m_fixture->processor.ticks = 30 * 65536;
    m_fixture->resources.percentages = {61, 72, 83};
    // The lists are globals and outlive each test, so they are emptied before the hook starts
    // filling them again.
    recorded.clear();
    recordedObjects.clear();
    told.clear();
    setAnnouncementHook(record);
}

void TestForm1Accessibility::cleanup()
{
    // The hook is cleared before the fixture is reset, so events raised while the form is
    // destroyed never reach record or the lists.
    setAnnouncementHook({});
    m_fixture.reset();
}

void TestForm1Accessibility::everyControlIsReachedAndNamed_data()
{
    QTest::addColumn<QString>("name");
    // Stored as int, because a QTest column needs a registered type and the enum is not declared
    // as one here; the test casts it back to NameSource.
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("fixedName");
    QTest::addColumn<bool>("showsValue");
    for (const Control &control : layoutControls()) {
        QTest::newRow(control.name) << QString::fromLatin1(control.name) << int(control.source)
                                    << QString::fromLatin1(control.fixedName) << control.showsValue;
    }
}

void TestForm1Accessibility::everyControlIsReachedAndNamed()
{
    QFETCH(QString, name);
    QFETCH(int, source);
    QFETCH(QString, fixedName);
    QFETCH(bool, showsValue);

    // After a roll every label has a text.
    TForm1 &form = m_fixture->createAndActivate();
    QTest::mouseClick(m_fixture->control("Button1"), Qt::LeftButton);
    QWidget *control = m_fixture->control(qPrintable(name));
    QVERIFY(control->isVisible());

    // The interface is looked up by walking down from the form, not queried from the widget
    // itself, so a control that is left out of the tree fails here even though a direct query
    // would find it.
    QAccessibleInterface *accessible = reachable(&form).value(name);
    QVERIFY2(accessible, "a screen reader cannot reach the control");
    QVERIFY(!accessible->state().invisible);
    const QString accessibleName = accessible->text(QAccessible::Name);
    switch (NameSource(source)) {
    case NameSource::Caption:
        // The caption must be non-empty first, so an empty accessible name cannot pass by matching
        // an empty caption. The Hint case checks the tooltip the same way.
        QVERIFY(!m_fixture->caption(qPrintable(name)).isEmpty());
        QCOMPARE(accessibleName, m_fixture->caption(qPrintable(name)));
        break;
    case NameSource::Hint:
        QVERIFY(!control->toolTip().isEmpty());
        QCOMPARE(accessibleName, control->toolTip());
        break;
    case NameSource::Fixed:
        QCOMPARE(accessibleName, fixedName);
        break;
    case NameSource::None:
        // A control with no name source is checked only for its Grouping role; its name is not
        // compared.
        QCOMPARE(accessible->role(), QAccessible::Grouping);
        break;
    }
    if (showsValue) {
        QVERIFY(!accessible->text(QAccessible::Value).isEmpty());
        QCOMPARE(accessible->text(QAccessible::Description), accessible->text(QAccessible::Value));
    }
    // Keyboard users reach the control in the layout's tab order; the reader says so.
    QCOMPARE(accessible->state().focusable, control->focusPolicy() != Qt::NoFocus);
}

void TestForm1Accessibility::theWindowIsAWindowNamedKestra()
{
    TForm1 &form = m_fixture->createAndActivate();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kestra"));
}

// Only direct children of the form or of GroupBox1 count, and separate windows parented to the
// form are skipped. Inner parts of composite controls therefore need no table row, but every radio
// button does.
void TestForm1Accessibility::noControlIsLeftOut()
{
    TForm1 &form = m_fixture->createAndActivate();
    QStringList listed;
    for (const Control &control : layoutControls())
        listed << QString::fromLatin1(control.name);
    const auto widgets = form.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        const bool ofTheLayout = widget->parentWidget() == &form
            || widget->parentWidget() == m_fixture->control("GroupBox1");
        if (ofTheLayout && !widget->isWindow())
            QVERIFY2(listed.contains(widget->objectName()), qPrintable(widget->objectName()));
    }
}

void TestForm1Accessibility::diceValuesFollowARoll()
{
    TForm1 &form = m_fixture->createAndActivate();
    const QHash<QString, QAccessibleInterface *> found = reachable(&form);
    QAccessibleInterface *first = found.value(QStringLiteral("MhDice1"));
    QAccessibleInterface *second = found.value(QStringLiteral("MhDice2"));
    QCOMPARE(first->text(QAccessible::Value), QStringLiteral("1"));
    QCOMPARE(second->text(QAccessible::Value), QStringLiteral("1"));

    // The lists are emptied just before the roll, so the contains checks below can only match
    // events that the roll raised.
    recorded.clear();
    recordedObjects.clear();
    QTest::mouseClick(m_fixture->control("Button1"), Qt::LeftButton);
    // The scripted source gives 2 then 5, so after one roll the first die reads 2 and the second
    // 5, and each Description repeats its Value.
    QCOMPARE(first->text(QAccessible::Value), QStringLiteral("2"));
    QCOMPARE(second->text(QAccessible::Value), QStringLiteral("5"));
    QCOMPARE(first->text(QAccessible::Description), QStringLiteral("2"));
    QCOMPARE(second->text(QAccessible::Description), QStringLiteral("5"));
    QVERIFY(recordedObjects.contains(first->object()));
    QVERIFY(recordedObjects.contains(second->object()));
    QVERIFY(recorded.contains(QAccessible::DescriptionChanged));
}

void TestForm1Accessibility::gaugeValuesFollowActivation()
{
    // Uses create and not createAndActivate, so the values can be read before activation: 0 on the
    // needle and 0% on the gauge.
    TForm1 &form = m_fixture->create();
    QAccessibleInterface *needle
        = QAccessible::queryAccessibleInterface(m_fixture->control("Mhgauge1"));
    QAccessibleInterface *system
        = QAccessible::queryAccessibleInterface(m_fixture->control("Gauge1"));
    QCOMPARE(needle->text(QAccessible::Value), QStringLiteral("0, scale 0 to 100"));
    QCOMPARE(system->text(QAccessible::Value), QStringLiteral("0%"));

    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Activation runs just after the window has appeared.
    QTRY_VERIFY(form.isActivated());
    QCOMPARE(needle->text(QAccessible::Value), QStringLiteral("33, scale 0 to 100"));
    QCOMPARE(system->text(QAccessible::Value), QStringLiteral("61%"));
    QCOMPARE(QAccessible::queryAccessibleInterface(m_fixture->control("Gauge3"))
                 ->text(QAccessible::Value),
        QStringLiteral("83%"));
    // Both objects appearing in recordedObjects shows that their new values were signalled to the
    // reader, not just changed.
    QVERIFY(recordedObjects.contains(needle->object()));
    QVERIFY(recordedObjects.contains(system->object()));

    const auto *calendar = m_fixture->control<CalendarGrid>("Calendar1");
    // The calendar's Value is its shown date in long format, in the calendar's own locale, not the
    // application's locale.
    QCOMPARE(QAccessible::queryAccessibleInterface(m_fixture->control("Calendar1"))
                 ->text(QAccessible::Value),
        calendar->locale().toString(calendar->shownDate(), QLocale::LongFormat));
}

void TestForm1Accessibility::namesFollowChangedCaptions()
{
    TForm1 &form = m_fixture->createAndActivate();
    // A roll, a unit, the next month: labels and captioned buttons change their texts.
    QTest::mouseClick(m_fixture->control("Button1"), Qt::LeftButton);
    QTest::mouseClick(m_fixture->control("RadioButton2"), Qt::LeftButton);
    QTest::mouseClick(m_fixture->control("SpeedButton1"), Qt::LeftButton);
    // The roll gives 2 and 5, so Label8 reads 7 against the $100 bet. This proves the clicks took
    // effect before the names are compared.
    QCOMPARE(m_fixture->caption("Label8"), QStringLiteral("7 Bet $100"));

    const QHash<QString, QAccessibleInterface *> found = reachable(&form);
    // Only Caption-sourced rows are checked. Each accessible name must equal the caption as it
    // stands now, after the roll, the unit change and the month change.
    for (const Control &control : layoutControls()) {
        if (control.source != NameSource::Caption)
            continue;
        const QString caption = m_fixture->caption(control.name);
        QCOMPARE(found.value(QString::fromLatin1(control.name))->text(QAccessible::Name), caption);
    }
}

namespace {

QString focusName()
{
    // Gives an empty string when nothing has the focus, so a lost focus shows as a mismatch in the
    // comparison rather than a null dereference.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Sends the key to whichever widget has the focus now, as a user's key press would be.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace

void TestForm1Accessibility::tabFollowsTheLayoutOrder()
{
    m_fixture->createAndActivate();
    // BitBtn1 is last in the cycle, so the first Tab lands on RadioButton3, the unit checked at
    // start. After 21 Tabs the focus is back on BitBtn1. Labels and gauges are not in the list
    // because they take no focus.
    m_fixture->control("BitBtn1")->setFocus();
    // The unit group is one stop, at its checked button.
    const QStringList order
        = {"RadioButton3", "Mhgauge1", "Calendar1", "BitBtn3", "BitBtn4", "BitBtn5", "BitBtn6",
            "BitBtn7", "PieBtn", "BitBtn11", "BitBtn12", "BitBtn13", "BitBtn14", "MhDice1",
            "MhDice2", "Button1", "ListBox1", "SpinButton1", "SpinButton2", "Button2", "BitBtn1"};
    QStringList forwards;
    for (qsizetype i = 0; i < order.size(); ++i) {
        pressKey(Qt::Key_Tab);
        forwards << focusName();
    }
    QCOMPARE(forwards, order);
    QStringList backwards;
    for (qsizetype i = 0; i < order.size(); ++i) {
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        backwards.prepend(focusName());
    }
    // Backtab from BitBtn1 visits Button2 first and BitBtn1 last, and each name is prepended. That
    // builds [BitBtn1, RadioButton3, …, Button2], which is order.mid(20) followed by
    // order.first(20) for the 21 entries.
    QCOMPARE(backwards, QStringList(order.mid(order.size() - 1) + order.first(order.size() - 1)));
}

void TestForm1Accessibility::tabEntersTheUnitsAtTheCheckedOne_data()
{
    QTest::addColumn<QString>("checked");
    QTest::newRow("Bytes") << "RadioButton1";
    QTest::newRow("Kb") << "RadioButton2";
    QTest::newRow("Mb, as at start") << "RadioButton3";
}

void TestForm1Accessibility::tabEntersTheUnitsAtTheCheckedOne()
{
    QFETCH(QString, checked);

    m_fixture->createAndActivate();
    // RadioButton3 is checked at start, so that row needs no click.
    if (checked != "RadioButton3")
        QTest::mouseClick(m_fixture->control(qPrintable(checked)), Qt::LeftButton);
    m_fixture->control("BitBtn1")->setFocus();
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), checked);
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Mhgauge1"));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), checked);
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("BitBtn1"));

    // The arrows move within the group and check as they go; the group is entered there next.
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), checked);
    // Right from RadioButton1 and Left from the others, so the arrow has a neighbouring button to
    // move to. The test then requires that the focus has left the checked button.
    pressKey(checked == "RadioButton1" ? Qt::Key_Right : Qt::Key_Left);
    const QString moved = focusName();
    QVERIFY(moved != checked);
    // The button reached by the arrow must now be checked, and the next Tab and Backtab must treat
    // it as the group's stop.
    QVERIFY(m_fixture->control<QRadioButton>(qPrintable(moved))->isChecked());
    pressKey(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("Mhgauge1"));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusName(), moved);
}

void TestForm1Accessibility::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Roll, Return") << "Button1" << int(Qt::Key_Return);
    QTest::newRow("Roll, Enter of the keypad") << "Button1" << int(Qt::Key_Enter);
    QTest::newRow("Increase Width, Return") << "BitBtn4" << int(Qt::Key_Return);
    QTest::newRow("Detail, Return") << "BitBtn1" << int(Qt::Key_Return);
    QTest::newRow("Roll, Space") << "Button1" << int(Qt::Key_Space);
}

void TestForm1Accessibility::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);

    m_fixture->createAndActivate();
    auto *pushButton = m_fixture->control<QAbstractButton>(qPrintable(button));
    QSignalSpy clicked(pushButton, &QAbstractButton::clicked);
    // Detail opens a message box; the test closes it.
    QTimer::singleShot(0, this, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    pushButton->setFocus();
    QTest::keyClick(pushButton, Qt::Key(key));
    // Exactly one click: a key that clicked twice, or not at all, fails here.
    QCOMPARE(clicked.count(), 1);
}

void TestForm1Accessibility::commandsAreHeardOnce_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QList<int>>("dice");
    QTest::addColumn<QString>("heard");

    // Start date 15 March 2024; drive C a fixed disk with 50 of 100 Mb free, D no drive.
    const QList<int> winning {2, 5};
    // A win on 2 and 5 adds the $100 bet to the $500 bankroll: 500 + 100 = 600. On 3 and 3 the
    // total stays 500 and the point is called.
    QTest::newRow("roll") << "Button1" << QKeySequence(Qt::Key_Space) << winning
                          << "2 and 5. You Win Total 600";
    QTest::newRow("roll with a call")
        << "Button1" << QKeySequence(Qt::Key_Space) << QList<int> {3, 3}
        << "3 and 3. Roll Again Total 500. Hard 6";
    QTest::newRow("next month by the month arrow")
        << "SpinButton1" << QKeySequence(Qt::Key_Up) << winning << "April 2024";
    QTest::newRow("previous month by the month arrow")
        << "SpinButton1" << QKeySequence(Qt::Key_Down) << winning << "February 2024";
    QTest::newRow("next month by Page Down in the calendar")
        << "Calendar1" << QKeySequence(Qt::Key_PageDown) << winning << "April 2024";
    QTest::newRow("previous month by Page Up at the roll button")
        << "Button1" << QKeySequence(Qt::Key_PageUp) << winning << "February 2024";
    QTest::newRow("next year by Ctrl+Page Down in the drive list")
        << "ListBox1" << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << winning << "March 2025";
    QTest::newRow("previous year by Ctrl+Page Up at the roll button")
        << "Button1" << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << winning << "March 2023";
    QTest::newRow("reset by Ctrl+R at the month arrows")
        << "SpinButton1" << QKeySequence(Qt::CTRL | Qt::Key_R) << winning
        << "March 2024. Total 500";
    QTest::newRow("next language")
        << "SpinButton2" << QKeySequence(Qt::Key_Up) << winning << "Marzo";
    QTest::newRow("previous language on English, which stays")
        << "SpinButton2" << QKeySequence(Qt::Key_Down) << winning << "March";
    // The width and height rows together imply a start size of 249 by 161 that each button changes
    // by 4 pixels.
    QTest::newRow("shrink width") << "BitBtn3" << QKeySequence(Qt::Key_Space) << winning
                                  << "Calendar 245 by 161 pixels";
    QTest::newRow("increase width")
        << "BitBtn4" << QKeySequence(Qt::Key_Space) << winning << "Calendar 253 by 161 pixels";
    QTest::newRow("decrease height")
        << "BitBtn5" << QKeySequence(Qt::Key_Space) << winning << "Calendar 249 by 157 pixels";
    QTest::newRow("increase height")
        << "BitBtn6" << QKeySequence(Qt::Key_Space) << winning << "Calendar 249 by 165 pixels";
    QTest::newRow("start day of week")
        << "BitBtn7" << QKeySequence(Qt::Key_Space) << winning << "Weeks start on Monday";
    // With 50 of 100 Mb free, Kb shows 50 × 1024 = 51200 and 100 × 1024 = 102400.
    QTest::newRow("unit Kb by the arrow from Mb")
        << "RadioButton3" << QKeySequence(Qt::Key_Left) << winning
        << "Drive C: 51200 Kb/  102400Kb Total";
    QTest::newRow("drive D by the arrow from C")
        << "ListBox1" << QKeySequence(Qt::Key_Down) << winning << "Drive D: Invalid Drive";
}

void TestForm1Accessibility::commandsAreHeardOnce()
{
    QFETCH(QString, focused);
    QFETCH(QKeySequence, key);
    QFETCH(QList<int>, dice);
    QFETCH(QString, heard);

    // The clock and drive C are set before the form is created, so the start date and the drive
    // list come from them.
    m_fixture->clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    m_fixture->addFixedDriveC();
    // Replaces init's dice with this row's pair before the form exists, so the roll rows get their
    // scripted faces.
    m_fixture->dice
        = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {dice.at(0), dice.at(1)});
    m_fixture->createAndActivate();
    QWidget *focus = m_fixture->control(qPrintable(focused));
    focus->setFocus();
    // Waits for the focus change to arrive, since spokenOf reads whichever widget has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    // What a reader says of the control with the focus, which the outcome leaves alone.
    const auto spokenOf = [] {
        QAccessibleInterface *accessible
            = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        // For a list or the calendar, the reader speaks the focused item, so that item is read
        // instead of the container.
        if (accessible->focusChild())
            accessible = accessible->focusChild();
        // A control that shows a value (the calendar its date) describes it by that value.
        const QString value = accessible->text(QAccessible::Value);
        // Gives the name, a '|', then the Description, but only when there is no Value. A
        // value-showing control may legitimately describe itself by its changing value.
        return accessible->text(QAccessible::Name) + QLatin1Char('|')
            + (value.isEmpty() ? accessible->text(QAccessible::Description) : QString());
    };
    // Captured before the key; told is cleared after focusing, so only outcomes of the key itself
    // are counted.
    QString before = spokenOf();
    told.clear();

    QTest::keySequence(focus, key);
    // A key of a button clicks it a moment later, as the button shows itself pressed.
    QTRY_COMPARE(told, QStringList {heard});
    // The arrows of the unit buttons and the drive list move the focus on: the control or
    // letter it comes to reads as its own.
    if (QApplication::focusWidget() != focus || focused == QLatin1String("ListBox1"))
        before = spokenOf().section(QLatin1Char('|'), 0, 0) + QLatin1Char('|');
    // Where the focus moved, for example Down in the drive list from C to D, the expected text is
    // the new item's name followed by a bare '|', so no description may remain on it.
    QCOMPARE(spokenOf(), before);
}

void TestForm1Accessibility::focusedControlKeepsItsNameAndDescription()
{
    // Four faces for the two rolls below.
    m_fixture->dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {2, 5, 2, 5});
    m_fixture->createAndActivate();
    QWidget *roll = m_fixture->control("Button1");
    roll->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), roll);
    QTest::keyClick(roll, Qt::Key_Space);
    QTest::keyClick(roll, Qt::Key_Space);
    // Two rolls, two outcomes; a roll told twice, or not at all, changes the count.
    QCOMPARE(told.size(), 2);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(roll);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Roll"));
    QCOMPARE(accessible->text(QAccessible::Description), QString());

    // The letter chosen in the drive list reads as its letter, with no description left on it.
    auto *list = m_fixture->control<QListWidget>("ListBox1");
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    // Down and then Up in the drive list add one outcome each: 2 + 2 = 4.
    QCOMPARE(told.size(), 4);
    // Rows 2 and 3 are C, where the list starts, and D, the two items the arrows landed on.
    for (int row : {2, 3})
        QCOMPARE(list->item(row)->data(Qt::AccessibleDescriptionRole), QVariant());
    // Walks the parallel lists together. No event on the roll button may be a name or description
    // change, so the outcomes never reach the reader by relabelling the button.
    for (qsizetype at = 0; at < recorded.size(); ++at) {
        if (recordedObjects.at(at) == roll)
            QVERIFY(recorded.at(at) != QAccessible::NameChanged
                && recorded.at(at) != QAccessible::DescriptionChanged);
    }
}

void TestForm1Accessibility::timeDialogOutcomeIsHeard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("systemAnswer");
    QTest::addColumn<QString>("heard");
    QTest::newRow("OK, the clock set") << "OKBtn" << int(ClockWriteOutcome::Set) << "Time set";
    QTest::newRow("OK, the clock refused")
        << "OKBtn" << int(ClockWriteOutcome::NotPermitted) << "Time not changed";
    QTest::newRow("Cancel") << "CancelBtn" << int(ClockWriteOutcome::Set) << "Time not changed";
}

void TestForm1Accessibility::timeDialogOutcomeIsHeard()
{
    QFETCH(QString, button);
    QFETCH(int, systemAnswer);
    QFETCH(QString, heard);

    // The clock-write answer is set before the form exists; the Cancel row answers Set but must
    // still be told the time was not changed.
    m_fixture->dos.systemAnswer = {ClockWriteOutcome::Result(systemAnswer), {}};
    m_fixture->createAndActivate();
    QWidget *timeButton = m_fixture->control("Button2");
    timeButton->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), timeButton);
    told.clear();
    // Answers the dialog, then the box that says the clock was not changed, if it comes.
    QTimer answer;
    // Polls every 10 ms. The timer fires inside the nested event loops the key click enters, so it
    // can answer the dialog and then any box that follows.
    answer.setInterval(10);
    bool answered = false;
    QObject::connect(&answer, &QTimer::timeout, this, [&button, &answered] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<TTimeDialog *>(modal); dialog && !answered) {
            // Set before the queued click runs, so later ticks do not click the dialog again while
            // it is still the active modal widget.
            answered = true;
            // Later, so that this timer goes on answering while the click's box is open.
            QMetaObject::invokeMethod(dialog->findChild<QPushButton *>(button),
                &QAbstractButton::click, Qt::QueuedConnection);
        }
    });
    answer.start();
    QTest::keyClick(timeButton, Qt::Key_Space);
    // Stopped once the key click returns, so it cannot act on windows of a later test.
    answer.stop();
    // Exactly one outcome per answer, whichever button was pressed.
    QCOMPARE(told, QStringList {heard});
    // The button keeps its caption as its name; the outcome is told, not written onto the button.
    QCOMPARE(QAccessible::queryAccessibleInterface(timeButton)->text(QAccessible::Name),
        m_fixture->caption("Button2"));
}

QTEST_MAIN(TestForm1Accessibility)
#include "tst_form1accessibility.moc"
