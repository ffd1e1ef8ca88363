/*
 * Checks what a screen reader learns from the custom controls: each kind's role, name, value text
 * and step actions, the calendar's table of day cells, which events a value change raises, the
 * spoken outcome of a command, and the drawn focus. Events reach the test through an announcement
 * hook. init installs it before each case and cleanup removes it afterwards. The hook appends to a
 * file-wide list, which tests clear just before the step they examine and then filter by object.
 * makeWidget builds each control in a known state from a row's kind string, and changeValue and
 * rewriteValue move or rewrite the value it shows.
 */
#include "controls/bargauge.h"
#include "controls/calendargrid.h"
#include "controls/glyphicons.h"
#include "controls/mhdice.h"
#include "controls/mhgauge.h"
#include "controls/piegauge.h"
#include "controls/spinbutton.h"
#include "controls/widgetaccessibility.h"

#include <QAccessible>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// One accessibility event as the hook saw it; only plain values and the object pointer are kept,
// so the record outlives the event.
struct Announcement
{
    QObject *object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    // Filled only for ValueChanged events; every other type leaves it null.
    QVariant value;
    // What a reader is told of a command's outcome, if the event tells that.
    QString outcome;
};

// Shared by every case: init clears it, and tests clear it again right before the step they check,
// so events raised while building a widget are not counted.
QList<Announcement> announcements;

// Installed as the hook in init; the cast to QAccessibleValueChangeEvent happens only after the
// type check, because other event classes carry no value.
void recordAnnouncement(QAccessibleEvent *event)
{
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    announcements.append({event->object(), event->type(), value, announcedText(event)});
}

// Keeps the order in which events arrived, so a test can compare against an exact list; events of
// other objects, such as the window, are left out.
QList<QAccessible::Event> announcedTypes(const QObject *object)
{
    QList<QAccessible::Event> types;
    for (const Announcement &announcement : std::as_const(announcements)) {
        if (announcement.object == object)
            types << announcement.type;
    }
    return types;
}

// Any kind the earlier branches do not match, "calendar" included, yields a CalendarGrid showing
// 29 February 2024, the date the calendar rows expect.
std::unique_ptr<QWidget> makeWidget(const QString &kind)
{
    if (kind == QLatin1String("die")) {
        auto die = std::make_unique<MhDice>();
        die->setValue(5);
        return die;
    }
    if (kind == QLatin1String("needle gauge")) {
        auto gauge = std::make_unique<MhGauge>();
        gauge->setCaption(QStringLiteral("CPU speedometer"));
        gauge->setMax(100);
        // A value beyond the maximum on purpose: the row for this kind expects the text "3000,
        // scale 0 to 100".
        gauge->setValue(3000);
        return gauge;
    }
    if (kind == QLatin1String("bar gauge")) {
        auto bar = std::make_unique<BarGauge>();
        bar->setProgress(61);
        return bar;
    }
    if (kind == QLatin1String("pie gauge")) {
        auto pie = std::make_unique<PieGauge>();
        pie->setProgress(37);
        return pie;
    }
    if (kind == QLatin1String("spin button"))
        return std::make_unique<SpinButton>();
    auto grid = std::make_unique<CalendarGrid>();
    grid->setShownDate(QDate(2024, 2, 29));
    return grid;
}

// Gives the widget a value it does not show yet and returns it.
QVariant changeValue(QWidget *widget)
{
    // Flips between 6 and 1, so the new face always differs: a die showing 6 goes to 1, and any
    // other face goes to 6.
    if (auto *die = qobject_cast<MhDice *>(widget)) {
        die->setValue(die->value() == 6 ? 1 : 6);
        return die->value();
    }
    if (auto *gauge = qobject_cast<MhGauge *>(widget)) {
        // From the 3000 set by makeWidget this gives 3001, still beyond the maximum of 100.
        gauge->setValue(gauge->value() + 1);
        return gauge->value();
    }
    if (auto *progress = qobject_cast<ProgressGauge *>(widget)) {
        // Flips between 100 and 0, so 61 or 37 from makeWidget becomes 100.
        progress->setProgress(progress->progress() == 100 ? 0 : 100);
        return progress->progress();
    }
    // Only the last kind should reach here, and the cast is not checked, so callers must not pass
    // the spin button; the rows that call this leave it out.
    auto *grid = qobject_cast<CalendarGrid *>(widget);
    // One day later: 29 February 2024 becomes 1 March, which also moves the grid to another month.
    grid->setShownDate(grid->shownDate().addDays(1));
    return grid->shownDate();
}

// Writes each control's current value back unchanged; a widget of no listed type, such as the spin
// button, is left alone.
void rewriteValue(QWidget *widget)
{
    if (auto *die = qobject_cast<MhDice *>(widget))
        die->setValue(die->value());
    else if (auto *gauge = qobject_cast<MhGauge *>(widget))
        gauge->setValue(gauge->value());
    else if (auto *progress = qobject_cast<ProgressGauge *>(widget))
        progress->setProgress(progress->progress());
    else if (auto *grid = qobject_cast<CalendarGrid *>(widget))
        grid->setShownDate(grid->shownDate());
}

} // namespace

// Each slot is a QtTest case; a slot ending in _data fills the rows that the slot of the same name
// then runs once each.
class TestWidgetAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void namesAndShowsTheValue_data();
    void namesAndShowsTheValue();
    void calendarIsATableOfDays();
    void accessibleNameAndHintComeFirst_data();
    void accessibleNameAndHintComeFirst();
    void announcesAChangedValueOnce_data();
    void announcesAChangedValueOnce();
    void rejectedValueIsNotAnnounced();
    void spinButtonOffersItsArrows();
    void disabledSpinButtonIgnoresItsArrows();
    void outcomeIsToldOnceWithoutRenamingTheFocus();
    void focusIsDrawn_data();
    void focusIsDrawn();
};

// Runs once before any case, so both set-up calls come before any widget is built.
void TestWidgetAccessibility::initTestCase()
{
    initWidgetResources();
    initWidgetAccessibility();
}

// Runs before every case, so each case starts with an empty record and the recording hook in
// place.
void TestWidgetAccessibility::init()
{
    announcements.clear();
    setAnnouncementHook(recordAnnouncement);
}

void TestWidgetAccessibility::cleanup()
{
    // An empty function object takes the hook away, so nothing is recorded between cases.
    setAnnouncementHook({});
}

void TestWidgetAccessibility::namesAndShowsTheValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<bool>("offersArrows");

    // The calendar row expects the date in the default locale's long format.
    const QString longDate = QLocale().toString(QDate(2024, 2, 29), QLocale::LongFormat);
    QTest::newRow("die") << "die" << int(QAccessible::Graphic) << "Die"
                         << "5" << false;
    // The processor clock may lie beyond the scale: the number and the scale both read.
    QTest::newRow("needle gauge") << "needle gauge" << int(QAccessible::ProgressBar)
                                  << "CPU speedometer"
                                  << "3000, scale 0 to 100" << false;
    // Without a caption or tooltip, bar and pie gauges both read the generic name "Gauge" and show
    // their progress as a percentage.
    QTest::newRow("bar gauge") << "bar gauge" << int(QAccessible::ProgressBar) << "Gauge"
                               << "61%" << false;
    QTest::newRow("pie gauge") << "pie gauge" << int(QAccessible::ProgressBar) << "Gauge"
                               << "37%" << false;
    QTest::newRow("calendar") << "calendar" << int(QAccessible::Table) << "Calendar" << longDate
                              << false;
    // The spin button holds no value, so its value and description texts are empty; it is the only
    // row that offers arrows.
    QTest::newRow("spin button") << "spin button" << int(QAccessible::SpinBox) << "Spin button"
                                 << QString() << true;
}

void TestWidgetAccessibility::namesAndShowsTheValue()
{
    QFETCH(QString, kind);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, valueText);
    QFETCH(bool, offersArrows);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget.get());
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Value), valueText);
    // For every row the description carries the same text as the value.
    QCOMPARE(accessible->text(QAccessible::Description), valueText);

    // A reader offers increase and decrease for every object with a value interface; only
    // the spin button can be stepped, and it does so through its actions.
    QVERIFY(!accessible->valueInterface());
    // An object without an action interface counts as offering no actions, so both arrow checks
    // then expect false.
    const QStringList actions = accessible->actionInterface()
        ? accessible->actionInterface()->actionNames()
        : QStringList();
    QCOMPARE(actions.contains(QAccessibleActionInterface::increaseAction()), offersArrows);
    QCOMPARE(actions.contains(QAccessibleActionInterface::decreaseAction()), offersArrows);
}

void TestWidgetAccessibility::calendarIsATableOfDays()
{
    CalendarGrid grid;
    grid.resize(249, 161);
    grid.setShownDate(QDate(2024, 2, 29)); // a Thursday; February 2024 starts on a Thursday
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleTableInterface *table = accessible->tableInterface();
    QVERIFY(table);
    // Seven columns of weekdays over seven rows: one header row and six week rows, 49 cells in
    // all, which the accessible object also reports as its children.
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->rowCount(), 7);
    QCOMPARE(accessible->childCount(), 49);

    const QLocale locale;
    // With no start of week set, column 0 is Sunday, which QLocale numbers 7.
    QAccessibleInterface *sunday = table->cellAt(0, 0);
    QCOMPARE(sunday->role(), QAccessible::ColumnHeader);
    QCOMPARE(sunday->text(QAccessible::Name), locale.dayName(7, QLocale::ShortFormat));
    // Row 1 is the first week; column 3, the Wednesday before 1 February, is an empty cell with no
    // name.
    QCOMPARE(table->cellAt(1, 3)->text(QAccessible::Name), QString());
    QAccessibleInterface *first = table->cellAt(1, 4);
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("1"));
    // Each day cell links back to the header cell of its own column.
    QCOMPARE(first->tableCellInterface()->columnHeaderCells(), {table->cellAt(0, 4)});
    QVERIFY(!first->state().selected);

    const QList<QAccessibleInterface *> selected = table->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(QAccessible::Name), QStringLiteral("29"));
    QVERIFY(selected.first()->state().selected);
    // Children run row by row with the header row first: 29 February is four weeks after the 1st
    // at row 1 column 4, so it sits at row 5 column 4, which is index 39.
    QCOMPARE(accessible->indexOfChild(selected.first()), 5 * 7 + 4);
    QCOMPARE(accessible->child(5 * 7 + 4), selected.first());
    QCOMPARE(selected.first()->parent(), accessible);

    // The cells follow the first weekday and the shown month.
    grid.setStartOfWeek(1);
    // Day 1 is Monday, so the headers now start on Monday and the Thursday column moves from 4 to
    // 3.
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Name), locale.dayName(1, QLocale::ShortFormat));
    QCOMPARE(table->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("1"));
    // The table pointer taken earlier is reused, so it must follow the grid as its date changes.
    grid.setShownDate(QDate(2024, 3, 2));
    QCOMPARE(table->selectedCells().first()->text(QAccessible::Name), QStringLiteral("2"));
}

void TestWidgetAccessibility::accessibleNameAndHintComeFirst_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("name");

    const QString none;
    // The tooltip is used verbatim, trailing blanks included; an empty accessible name leaves the
    // choice to the tooltip, and a non-empty one wins over it.
    QTest::newRow("hint over the caption")
        << "needle gauge" << none << "Processor" << QStringLiteral("Processor");
    QTest::newRow("hint as given, blanks kept")
        << "pie gauge" << none << "Disk Pie Graph   " << QStringLiteral("Disk Pie Graph   ");
    QTest::newRow("spin button hint")
        << "spin button" << none << "Change Month" << QStringLiteral("Change Month");
    QTest::newRow("accessible name over the hint") << "die"
                                                   << "First die"
                                                   << "Roll me" << QStringLiteral("First die");
}

void TestWidgetAccessibility::accessibleNameAndHintComeFirst()
{
    QFETCH(QString, kind);
    QFETCH(QString, accessibleName);
    QFETCH(QString, hint);
    QFETCH(QString, name);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    // In the rows with an empty accessible name, setting it to empty still lets the tooltip
    // decide.
    widget->setAccessibleName(accessibleName);
    widget->setToolTip(hint);
    QCOMPARE(QAccessible::queryAccessibleInterface(widget.get())->text(QAccessible::Name), name);
}

void TestWidgetAccessibility::announcesAChangedValueOnce_data()
{
    QTest::addColumn<QString>("kind");
    // The spin button is left out because it holds no value for changeValue to move.
    for (const char *kind : {"die", "needle gauge", "bar gauge", "pie gauge", "calendar"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestWidgetAccessibility::announcesAChangedValueOnce()
{
    QFETCH(QString, kind);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    // Cleared after makeWidget, so only events raised by the change itself are counted.
    announcements.clear();
    const QVariant shown = changeValue(widget.get());
    // A description change only: a value change of an object without a value interface
    // makes the accessibility bridge warn.
    const QList<QAccessible::Event> expected = {QAccessible::DescriptionChanged};
    QCOMPARE(announcedTypes(widget.get()), expected);
    // Dates are compared in the default locale's long format, as the calendar describes them;
    // other values are compared as plain strings, such as "6" or "100".
    const QString shownText = shown.typeId() == QMetaType::QDate
        ? QLocale().toString(shown.toDate(), QLocale::LongFormat)
        : shown.toString();
    const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget.get());
    // The check uses contains rather than equality, because the description may hold more than the
    // value, such as the needle gauge's scale.
    QVERIFY(accessible->text(QAccessible::Description).contains(shownText));

    // Writing the value already shown changes nothing a screen reader could tell.
    announcements.clear();
    rewriteValue(widget.get());
    QVERIFY(announcedTypes(widget.get()).isEmpty());
}

void TestWidgetAccessibility::rejectedValueIsNotAnnounced()
{
    MhDice die;
    BarGauge bar;
    CalendarGrid grid;
    announcements.clear();
    // Each value lies outside what its control accepts: a die face of 7, progress above 100, and
    // an invalid date.
    die.setValue(7);
    bar.setProgress(101);
    grid.setShownDate(QDate());
    QVERIFY(announcements.isEmpty());
    // The die keeps its starting face, which reads "1".
    QCOMPARE(
        QAccessible::queryAccessibleInterface(&die)->text(QAccessible::Value), QStringLiteral("1"));
}

void TestWidgetAccessibility::spinButtonOffersItsArrows()
{
    SpinButton spin;
    // The spies count emitted signals, so each action must map to exactly one emission of its own
    // signal.
    QSignalSpy up(&spin, &SpinButton::upClicked);
    QSignalSpy down(&spin, &SpinButton::downClicked);
    QAccessibleActionInterface *actions
        = QAccessible::queryAccessibleInterface(&spin)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));

    // Two increases and one decrease, so the counts of 2 and 1 also show that the two actions are
    // not swapped.
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(up.count(), 2);
    QCOMPARE(down.count(), 1);
}

void TestWidgetAccessibility::disabledSpinButtonIgnoresItsArrows()
{
    SpinButton spin;
    // Disabled before the spies exist; the actions are still called through the interface and must
    // emit nothing.
    spin.setEnabled(false);
    QSignalSpy up(&spin, &SpinButton::upClicked);
    QSignalSpy down(&spin, &SpinButton::downClicked);
    QAccessibleActionInterface *actions
        = QAccessible::queryAccessibleInterface(&spin)->actionInterface();
    actions->doAction(QAccessibleActionInterface::increaseAction());
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    QCOMPARE(up.count() + down.count(), 0);
}

void TestWidgetAccessibility::outcomeIsToldOnceWithoutRenamingTheFocus()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Window"));
    auto *layout = new QVBoxLayout(&window);
    auto *roll = new QPushButton(QStringLiteral("Roll"), &window);
    roll->setAccessibleDescription(QStringLiteral("Rolls the dice"));
    layout->addWidget(roll);
    // The window must be shown and active before focus can land on the button.
    window.show();
    roll->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(roll);

    // Each pass clears the record first, so the checks after the loop see only the second pass's
    // events.
    for (int time = 1; time <= 2; ++time) {
        announcements.clear();
        // The same outcome twice is told twice: a second roll may well come out the same.
        announceOutcome(&window, QStringLiteral("4 and 2. Roll Again Total 500"));
        QStringList told;
        // Only events with non-empty outcome text count as telling the outcome; other events in
        // the same burst are ignored here.
        for (const Announcement &announcement : std::as_const(announcements)) {
            if (!announcement.outcome.isEmpty())
                told << announcement.outcome;
        }
        // Exactly one telling per call, with the text unchanged.
        QCOMPARE(told, QStringList {QStringLiteral("4 and 2. Roll Again Total 500")});
        // What the reader says of the focused control stays its own.
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Roll"));
        QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Rolls the dice"));
        QVERIFY(!announcedTypes(roll).contains(QAccessible::NameChanged));
        QVERIFY(!announcedTypes(roll).contains(QAccessible::DescriptionChanged));
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Without the toolkit's announcement: a notification of the window, which readers speak as
    // it shows, named anew first for readers that keep names. It is no control of the window.
    QCOMPARE(announcements.size(), 2);
    QCOMPARE(announcements.at(0).type, QAccessible::NameChanged);
    QCOMPARE(announcements.at(1).type, QAccessible::ObjectShow);
    QAccessibleInterface *notice
        = QAccessible::queryAccessibleInterface(announcements.at(1).object);
    QCOMPARE(notice->role(), QAccessible::Notification);
    // Its accessible parent is the window passed to announceOutcome.
    QCOMPARE(notice->parent()->object(), &window);
    QVERIFY(!qobject_cast<QWidget *>(notice->object()));
#else
    // From Qt 6.8 a single Announcement event is raised, and it goes to the focused button rather
    // than to the window passed to announceOutcome.
    QCOMPARE(announcements.size(), 1);
    QCOMPARE(announcements.at(0).type, QAccessible::Announcement);
    QCOMPARE(announcements.at(0).object, roll);
#endif
}

void TestWidgetAccessibility::focusIsDrawn_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"die", "needle gauge", "calendar", "spin button"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestWidgetAccessibility::focusIsDrawn()
{
    QFETCH(QString, kind);

    // The widget between two buttons, reached with the Tab key as a keyboard user would.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Before"));
    std::unique_ptr<QWidget> made = makeWidget(kind);
    // Once the layout reparents the widget, the window owns it, so the unique_ptr gives it up.
    QWidget *widget = made.release();
    // TabFocus makes each control reachable with the Tab key, whatever its own focus policy is.
    widget->setFocusPolicy(Qt::TabFocus);
    // A fixed size keeps every grab the same size, so the images can differ only in what is drawn.
    widget->setFixedSize(widget->sizeHint());
    layout->addWidget(before);
    layout->addWidget(widget);
    layout->addWidget(new QPushButton(QStringLiteral("After")));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on the button before the widget, so the first grab shows the widget unfocused.
    before->setFocus();
    const QImage unfocused = widget->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(widget->hasFocus());
    const QImage focused = widget->grab().toImage();
    QVERIFY2(focused != unfocused, "the focus does not show");

    // A second Tab moves on to the button after the widget, which must then look exactly as it did
    // before it had focus.
    QTest::keyClick(widget, Qt::Key_Tab);
    QVERIFY(!widget->hasFocus());
    QCOMPARE(widget->grab().toImage(), unfocused);
}

QTEST_MAIN(TestWidgetAccessibility)
#include "tst_widgetaccessibility.moc"
