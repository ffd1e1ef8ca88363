/*
 * Drives the time dialog against FakeDos, from its layout, fonts and starting values to its
 * behaviour on screen. On screen it reads the clock into the spin edits, lists the path entries,
 * writes the time on OK and nothing on any other close, sends errors to a hook, reports refused
 * clock writes in message boxes, and handles typed input. init resets the fake to 14:07:31.20 with
 * a two-entry path and clears the dialog's static HourText and MinuteText, which outlive each
 * dialog. Tests that show the dialog pass showModally a lambda that runs inside exec and must end
 * the showing. BoxAnswerer accepts message boxes that open meanwhile and keeps their texts for
 * comparison.
 */
#include "imagecolumns.h"

#include "controls/glyphicons.h"
#include "fakes/fakedos.h"
#include "formsupport/handlerguard.h"
#include "timeset/bitmapbutton.h"
#include "timeset/spinedit.h"
#include "timeset/timeset.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Shows the dialog as the main window does, and answers it from inside its modal loop.
int showModally(TTimeDialog &dialog, const std::function<void()> &answer)
{
    // A zero timer fires only once exec has started its event loop, so answer runs while the
    // dialog is modal. exec returns the dialog's result after answer, or something it triggers,
    // closes the dialog.
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

// findChild searches all descendants for the class and name. A missing or differently typed
// control stops the whole run through qFatal, so callers use the pointer without checking it.
template<typename Control>
Control *control(QWidget &dialog, const char *name)
{
    auto *found = dialog.findChild<Control *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QStringList itemsOf(QListWidget *list)
{
    // Collects the texts of all rows in order, with empty rows kept, for comparison with a
    // QStringList.
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Answers every message box that opens from now on with its OK button, noting its texts.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        // Polling starts at construction, so the answerer must exist before exec begins. It stops
        // when the object and its member timer are destroyed.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // The time dialog itself is also modal, so the cast fails on most ticks and the tick
            // does nothing until a message box is on top.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Each box adds three entries, title, text and informative text, so a count of 3 means
            // exactly one box.
            texts << box->windowTitle() << box->text() << box->informativeText();
            box->accept();
        });
        m_poll.start(10);
    }

    // Grows by three strings for each box answered, in the order the boxes opened.
    QStringList texts;

private:
    QTimer m_poll;
};

// The control of the layout that holds the focus (a spin edit rather than its inner editor).
QString focusedControl(QWidget &dialog)
{
    // Climbs from the focus widget to the ancestor whose parent is the dialog. The result is empty
    // when nothing has focus or the focus lies outside the dialog.
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() == &dialog)
            return widget->objectName();
    }
    return {};
}

} // namespace

// Every dialog is built on m_dos. QTest calls init before each test function and before each data
// row, so no test sees another's writes.
class TestTimeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layout_data();
    void layout();
    void fonts_data();
    void fonts();
    void settings();
    void tabOrder();

    void opensWithTheClock();
    void listsThePathEntries_data();
    void listsThePathEntries();
    void okWritesTheTime_data();
    void okWritesTheTime();
    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void activationErrorReachesTheErrorBox();

    void readsTheClockOnce();
    void typedValues_data();
    void typedValues();
    void refusedClockIsReported_data();
    void refusedClockIsReported();
    void glyphsSitAtTheMargin_data();
    void glyphsSitAtTheMargin();
    void everyControlIsNamedForScreenReaders_data();
    void everyControlIsNamedForScreenReaders();
    void controlsBuiltAtFirstShowing();

private:
    // The tests set dosTime, laterTimes, environmentEntries and systemAnswer on this fake and read
    // the writes made by OK from timeWrites.
    FakeDos m_dos;
};

void TestTimeDialog::initTestCase()
{
    initWidgetResources();
}

void TestTimeDialog::init()
{
    m_dos = FakeDos();
    // Every dialog reads 14:07:31.20 unless a test changes it. Tests that do not accept expect the
    // clock still at this value.
    m_dos.dosTime = {14, 7, 31, 20};
    m_dos.environmentEntries = {"PATH=C:\\DOS;C:\\WINDOWS"};
    // These statics keep their value from one dialog to the next, so each test starts with both
    // empty.
    TTimeDialog::HourText.clear();
    TTimeDialog::MinuteText.clear();
    // Removes any error-box hook that an earlier test installed.
    setErrorBoxHook({});
}

void TestTimeDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Bevel1") << "Bevel1"
                            << "QFrame" << QRect(8, 8, 281, 161) << "";
    QTest::newRow("Label3") << "Label3"
                            << "QLabel" << QRect(120, 24, 66, 19) << "Set Time";
    QTest::newRow("Label1") << "Label1"
                            << "QLabel" << QRect(32, 56, 84, 18) << "Hours 00-23";
    QTest::newRow("Label2") << "Label2"
                            << "QLabel" << QRect(168, 56, 98, 18) << "Minutes 00-59";
    QTest::newRow("SpinEdit1") << "SpinEdit1"
                               << "SpinEdit" << QRect(56, 80, 41, 22) << "";
    QTest::newRow("SpinEdit2") << "SpinEdit2"
                               << "SpinEdit" << QRect(200, 80, 41, 22) << "";
    QTest::newRow("Label4") << "Label4"
                            << "QLabel" << QRect(112, 112, 80, 16) << "Current Path";
    // Here the list is expected to be a QListWidget.
    QTest::newRow("ListBox1") << "ListBox1"
                              << "QListWidget" << QRect(72, 136, 169, 25) << "";
    QTest::newRow("OKBtn") << "OKBtn"
                           << "BitmapButton" << QRect(300, 8, 77, 27) << "OK";
    QTest::newRow("CancelBtn") << "CancelBtn"
                               << "BitmapButton" << QRect(300, 40, 77, 27) << "Cancel";
}

void TestTimeDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    // Labels may grow to fit this machine's fonts, so only their position is exact. For Label1 the
    // width must reach the larger of 84 and its size hint.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), caption);
        // A label keeps its place and grows where this machine's fonts need more room.
        QCOMPARE(label->pos(), geometry.topLeft());
        QVERIFY(label->width() >= std::max(geometry.width(), label->sizeHint().width()));
        QVERIFY(label->height() >= geometry.height());
    } else {
        // Every control other than a label must match its form rectangle to the pixel.
        QCOMPARE(widget->geometry(), geometry);
    }
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestTimeDialog::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("color");
    const QColor black(0, 0, 0);
    // All sizes are in pixels. The two form-font rows expect the font the dialog itself carries,
    // reaching the controls by inheritance.
    QTest::newRow("Label3") << "Label3"
                            << "Arial" << 16 << QColor(0, 0, 128);
    QTest::newRow("Label1") << "Label1"
                            << "Arial" << 15 << QColor(128, 0, 0);
    QTest::newRow("Label2") << "Label2"
                            << "Arial" << 15 << QColor(128, 0, 0);
    QTest::newRow("Label4") << "Label4"
                            << "Arial" << 13 << black;
    QTest::newRow("ListBox1") << "ListBox1"
                              << "Arial" << 19 << QColor(0, 0, 255);
    QTest::newRow("form font on OKBtn") << "OKBtn"
                                        << "MS Sans Serif" << 11 << black;
    QTest::newRow("form font on SpinEdit1") << "SpinEdit1"
                                            << "MS Sans Serif" << 11 << black;
}

void TestTimeDialog::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QColor, color);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    // The widget is never shown, so polishing it first resolves font and palette as the screen
    // would see them.
    widget->ensurePolished();
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixelSize);
    QVERIFY(widget->font().bold());
    QCOMPARE(widget->palette().color(widget->foregroundRole()), color);
}

void TestTimeDialog::settings()
{
    // These are the state right after construction, before showing.
    TTimeDialog dialog(&m_dos);
    QCOMPARE(dialog.objectName(), QStringLiteral("TimeDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kestra Time Set"));
    QCOMPARE(dialog.minimumSize(), QSize(388, 179));
    QCOMPARE(dialog.maximumSize(), QSize(388, 179));
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.findChild<TDos *>(QStringLiteral("Dos1")));

    auto *hours = control<SpinEdit>(dialog, "SpinEdit1");
    auto *minutes = control<SpinEdit>(dialog, "SpinEdit2");
    QCOMPARE(hours->minimum(), 0);
    QCOMPARE(hours->maximum(), 23);
    // 1 and 0 are the values before showing. opensWithTheClock sees the clock's 14 and 7 replace
    // them once the dialog opens.
    QCOMPARE(hours->value(), 1);
    QCOMPARE(hours->toolTip(), QStringLiteral("1-24 Hours"));
    QCOMPARE(minutes->minimum(), 0);
    QCOMPARE(minutes->maximum(), 59);
    QCOMPARE(minutes->value(), 0);
    // Each spin edit takes at most two typed characters, which typedValues relies on when it cuts
    // 123 to 12.
    QCOMPARE(hours->maxLength(), 2);
    QCOMPARE(minutes->maxLength(), 2);

    auto *ok = control<BitmapButton>(dialog, "OKBtn");
    auto *cancel = control<BitmapButton>(dialog, "CancelBtn");
    // Only OK is the default button, so Return in the dialog accepts.
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    QVERIFY(!ok->icon().isNull());
    QVERIFY(!cancel->icon().isNull());
    for (const BitmapButton *button : {ok, cancel}) {
        QCOMPARE(button->margin(), 2);
        QCOMPARE(button->spacing(), -1);
    }
}

void TestTimeDialog::tabOrder()
{
    TTimeDialog dialog(&m_dos);
    QStringList visited;
    // Starting on OK, five Tabs must give OK, Cancel, SpinEdit1, SpinEdit2, ListBox1 and OK again.
    showModally(dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        visited << focusedControl(dialog);
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusedControl(dialog);
        }
        dialog.reject();
    });
    QCOMPARE(visited,
        QStringList({"OKBtn", "CancelBtn", "SpinEdit1", "SpinEdit2", "ListBox1", "OKBtn"}));
}

void TestTimeDialog::opensWithTheClock()
{
    // Checks the state on opening: the spin edits hold the fake clock's 14 and 7, OK has focus,
    // and the frame is centred on its screen.
    TTimeDialog dialog(&m_dos);
    int hour = -1;
    int minute = -1;
    QWidget *focus = nullptr;
    QPoint centre;
    showModally(dialog, [&] {
        hour = control<SpinEdit>(dialog, "SpinEdit1")->value();
        minute = control<SpinEdit>(dialog, "SpinEdit2")->value();
        focus = dialog.focusWidget();
        // The frame rectangle is read while the dialog is shown, once the window has been placed.
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    QCOMPARE(hour, 14);
    QCOMPARE(minute, 7);
    QCOMPARE(focus, control<QWidget>(dialog, "OKBtn"));
    const QPoint screenCentre = dialog.screen()->geometry().center();
    // One pixel of difference in x plus y is allowed, because QRect::center rounds halves down and
    // the two rectangles need not have the same parity.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 1, "not centred on the screen");
}

void TestTimeDialog::listsThePathEntries_data()
{
    // Each row gives the environment and the expected list. The last item ends in a space in every
    // row, so 'PATH=C:\DOS;' gives 'C:\DOS' and ' ', and with no PATH entry the list holds a
    // single space.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("two entries") << QStringList {"PATH=C:\\DOS;C:\\WINDOWS"}
                                 << QStringList {"C:\\DOS", "C:\\WINDOWS "};
    QTest::newRow("empty entry") << QStringList {"PATH=C:\\DOS;;C:\\UTIL"}
                                 << QStringList {"C:\\DOS", "", "C:\\UTIL "};
    QTest::newRow("leading semicolon")
        << QStringList {"PATH=;C:\\DOS"} << QStringList {"", "C:\\DOS "};
    QTest::newRow("trailing semicolon")
        << QStringList {"PATH=C:\\DOS;"} << QStringList {"C:\\DOS", " "};
    QTest::newRow("no PATH") << QStringList {"PROMPT=$P$G"} << QStringList {" "};
}

void TestTimeDialog::listsThePathEntries()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, items);
    // Replaces the two-entry path that init put in place.
    m_dos.environmentEntries.clear();
    for (const QString &entry : environment)
        m_dos.environmentEntries.push_back(entry.toStdString());
    TTimeDialog dialog(&m_dos);
    auto *list = control<QListWidget>(dialog, "ListBox1");

    // The second showing appends the entries again rather than replacing them, so the expected
    // list is items followed by items.
    for (const QStringList &expected : {items, items + items}) {
        int currentRow = -1;
        bool firstSelected = false;
        int itemHeight = 0;
        // After every showing the first row is current and selected, and rows are 22 pixels high.
        showModally(dialog, [&] {
            currentRow = list->currentRow();
            itemHeight = list->visualItemRect(list->item(0)).height();
            firstSelected = list->item(0)->isSelected();
            dialog.reject();
        });
        QCOMPARE(itemsOf(list), expected);
        QCOMPARE(currentRow, 0);
        QVERIFY(firstSelected);
        QCOMPARE(itemHeight, 22);
    }
}

void TestTimeDialog::okWritesTheTime_data()
{
    // For 9 and 5 the clock must read back '09:05:00.00' and the statics must hold '09' and '05',
    // zero-padded. The Enter row repeats the first values through the keyboard.
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("hourText");
    QTest::addColumn<QString>("minuteText");
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("single digits") << 9 << 5 << "09:05:00.00"
                                   << "09"
                                   << "05" << false;
    QTest::newRow("last minute") << 23 << 59 << "23:59:00.00"
                                 << "23"
                                 << "59" << false;
    QTest::newRow("midnight") << 0 << 0 << "00:00:00.00"
                              << "00"
                              << "00" << false;
    QTest::newRow("Enter key") << 9 << 5 << "09:05:00.00"
                               << "09"
                               << "05" << true;
}

void TestTimeDialog::okWritesTheTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, clock);
    QFETCH(QString, hourText);
    QFETCH(QString, minuteText);
    QFETCH(bool, byEnter);
    TTimeDialog dialog(&m_dos);
    const int result = showModally(dialog, [&] {
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(hour);
        control<SpinEdit>(dialog, "SpinEdit2")->setValue(minute);
        // Return pressed on the dialog reaches the default OK button.
        if (byEnter)
            QTest::keyClick(&dialog, Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    // OK makes exactly one write, with seconds and hundredths 0 whatever the clock held before.
    QCOMPARE(m_dos.timeWrites.size(), std::size_t(1));
    QVERIFY(m_dos.timeWrites.front() == (FakeDos::TimeWrite {hour, minute, 0, 0}));
    // A fresh TDos on the same fake reads the clock back in HH:MM:SS.hh form.
    QCOMPARE(TDos(&m_dos).DOSTime(), clock);
    // Accepting stores the zero-padded texts of both values in the statics.
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), hourText);
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), minuteText);
}

void TestTimeDialog::closingWithoutOkWritesNothing_data()
{
    // 0 clicks Cancel, 1 presses Esc and 2 calls close().
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Esc key") << 1;
    QTest::newRow("close command") << 2;
}

void TestTimeDialog::closingWithoutOkWritesNothing()
{
    QFETCH(int, way);
    // These are set before the dialog is built, so the test can see that no way of closing
    // overwrites them.
    TTimeDialog::HourText = "07";
    TTimeDialog::MinuteText = "45";
    TTimeDialog dialog(&m_dos);
    const int result = showModally(dialog, [&] {
        // The hour is changed so that there is something to discard.
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(9);
        if (way == 0)
            QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    // All three ways end as Rejected with no write. The clock stays at 14:07:31.20 and the statics
    // are untouched.
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(dialog.isHidden());
    QVERIFY(m_dos.timeWrites.empty());
    QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("14:07:31.20"));
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), QStringLiteral("07"));
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), QStringLiteral("45"));
}

void TestTimeDialog::activationErrorReachesTheErrorBox()
{
    // DOS never reports such an hour; it makes the minute field unreadable.
    m_dos.dosTime = {123, 7, 31, 20};
    QStringList boxes;
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    // The hook receives a title and a text, so boxes holds them in pairs.
    setErrorBoxHook([&](const QString &title, const QString &text) { boxes << title << text; });
    TTimeDialog dialog(&m_dos);
    bool shown = false;
    showModally(dialog, [&] {
        // Visibility is read inside exec, so a true value shows that the error did not stop the
        // showing.
        shown = dialog.isVisible();
        dialog.reject();
    });
    QVERIFY(shown);
    QCOMPARE(boxes, QStringList({"Kestra v1.1", "':0' is not a valid integer value."}));
}

void TestTimeDialog::readsTheClockOnce()
{
    // The clock turns the hour between a first and a second reading.
    m_dos.laterTimes = {{13, 59, 59, 99}, {14, 0, 0, 0}};
    TTimeDialog dialog(&m_dos);
    int hour = -1;
    int minute = -1;
    showModally(dialog, [&] {
        // The value is read through the QAbstractSpinBox value property, without depending on the
        // SpinEdit class.
        hour = control<QAbstractSpinBox>(dialog, "SpinEdit1")->property("value").toInt();
        minute = control<QAbstractSpinBox>(dialog, "SpinEdit2")->property("value").toInt();
        dialog.reject();
    });
    QCOMPARE(hour, 13);
    QCOMPARE(minute, 59);
}

void TestTimeDialog::typedValues_data()
{
    QTest::addColumn<QString>("hourKeys");
    QTest::addColumn<QString>("minuteKeys");
    // How the user confirms: "tab" leaves the spin edits with Tab and clicks OK, "click" clicks
    // OK straight from the minute box, "enter" presses Enter there.
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("shownHours");
    // hour and minute are what the single write must carry. refused marks the row where the clock
    // refuses the time and one message box opens.
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("refused");
    // An empty key text empties the box.
    QTest::newRow("24 is brought to 23 on leaving") << "24"
                                                    << "7"
                                                    << "tab"
                                                    << "23" << 23 << 7 << false;
    // A click on OK straight from the minute box still brings 60 into range. Enter, in the last
    // row, does not.
    QTest::newRow("60 minutes are brought to 59 by the click on OK") << "9"
                                                                     << "60"
                                                                     << "click"
                                                                     << "9" << 9 << 59 << false;
    QTest::newRow("one digit") << "7"
                               << "5"
                               << "tab"
                               << "7" << 7 << 5 << false;
    // The two-character limit cuts 123 to 12 and 456 to 45 while they are typed.
    QTest::newRow("two characters at most") << "123"
                                            << "456"
                                            << "tab"
                                            << "12" << 12 << 45 << false;
    QTest::newRow("emptied hour box gives 00") << ""
                                               << "30"
                                               << "tab"
                                               << "" << 0 << 30 << false;
    QTest::newRow("a lone minus gives 00") << "-"
                                           << "30"
                                           << "click"
                                           << "-" << 0 << 30 << false;
    // Letters are not taken, so a5 leaves 5 and x1 leaves 1.
    QTest::newRow("letters are not taken") << "a5"
                                           << "x1"
                                           << "tab"
                                           << "5" << 5 << 1 << false;
    // Enter accepts without bringing 75 into range, so 75 is written and one box of three texts
    // opens.
    QTest::newRow("Enter keeps a typed 75, which the clock refuses") << "9"
                                                                     << "75"
                                                                     << "enter"
                                                                     << "9" << 9 << 75 << true;
}

void TestTimeDialog::typedValues()
{
    QFETCH(QString, hourKeys);
    QFETCH(QString, minuteKeys);
    QFETCH(QString, confirm);
    QFETCH(QString, shownHours);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(bool, refused);
    TTimeDialog dialog(&m_dos);
    auto *hours = control<QAbstractSpinBox>(dialog, "SpinEdit1");
    QString shown;
    // The answerer is constructed before exec so that it can accept the box raised after OK.
    BoxAnswerer boxes;
    const int result = showModally(dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // From OK past Cancel into the hours, whose text Tab selects.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(dialog), QStringLiteral("SpinEdit1"));
        // Backspace clears the text that Tab selected. Otherwise the typed keys replace that text.
        if (hourKeys.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), hourKeys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(dialog), QStringLiteral("SpinEdit2"));
        // The hour text is read after Tab has left the box, which is when 24 has become 23.
        shown = hours->text();
        QTest::keyClicks(QApplication::focusWidget(), minuteKeys);
        // With "tab" focus leaves the minute box before OK is clicked. "click" clicks OK directly,
        // and "enter" presses Return instead of clicking.
        if (confirm == QLatin1String("tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (confirm == QLatin1String("enter"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(shown, shownHours);
    QCOMPARE(m_dos.timeWrites.size(), std::size_t(1));
    const FakeDos::TimeWrite written = m_dos.timeWrites.front();
    QCOMPARE(written.hour, hour);
    QCOMPARE(written.minute, minute);
    QCOMPARE(written.second, 0);
    QCOMPARE(written.hundredths, 0);
    // 3 stands for one box's title, text and informative text. 0 means no box opened.
    QCOMPARE(boxes.texts.size(), refused ? 3 : 0);
}

void TestTimeDialog::refusedClockIsReported_data()
{
    // Each row gives an outcome, the system's detail and the reason the box must show. Set has no
    // reason and opens no box. Failed uses the detail when there is one, so 'Invalid argument'
    // gives 'The system refused to set it: Invalid argument.'
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("reason");
    QTest::newRow("set") << int(ClockWriteOutcome::Set) << ""
                         << "";
    QTest::newRow("not permitted") << int(ClockWriteOutcome::NotPermitted) << ""
                                   << "Only the administrator may set the clock.";
    QTest::newRow("not authorized")
        << int(ClockWriteOutcome::NotAuthorized) << ""
        << "Setting the clock needs the administrator's permission, and it was not given.";
    QTest::newRow("no password prompt")
        << int(ClockWriteOutcome::NoPasswordPrompt) << ""
        << "Setting the clock needs the administrator's password, and no program is running "
           "that could ask for it.";
    QTest::newRow("automatic time sync")
        << int(ClockWriteOutcome::AutomaticTimeSync) << ""
        << "The system sets the clock itself from the network. To set it by hand, first switch "
           "off automatic time synchronisation in the system's date and time settings.";
    QTest::newRow("no time service")
        << int(ClockWriteOutcome::NoTimeService) << ""
        << "Only the administrator may set the clock, and the system's time service, which "
           "would ask for the administrator's password, is not available.";
    QTest::newRow("no reply") << int(ClockWriteOutcome::NoReply) << ""
                              << "The system's time service did not answer in time.";
    QTest::newRow("skipped by summer time")
        << int(ClockWriteOutcome::NoSuchLocalTime) << ""
        << "That time does not occur today: the clocks skip it when summer time begins.";
    QTest::newRow("failed in the system's words")
        << int(ClockWriteOutcome::Failed) << "Invalid argument"
        << "The system refused to set it: Invalid argument.";
    QTest::newRow("failed without words") << int(ClockWriteOutcome::Failed) << ""
                                          << "The system refused to set it.";
}

void TestTimeDialog::refusedClockIsReported()
{
    QFETCH(int, result);
    QFETCH(QString, detail);
    QFETCH(QString, reason);
    // The fake answers the clock write with this outcome and detail.
    m_dos.systemAnswer = {ClockWriteOutcome::Result(result), detail.toStdString()};
    TTimeDialog dialog(&m_dos);
    // Built before exec so that its polling can answer the box that opens after OK.
    BoxAnswerer boxes;
    const int modalResult = showModally(dialog, [&] {
        control<QAbstractSpinBox>(dialog, "SpinEdit1")->setProperty("value", 9);
        control<QAbstractSpinBox>(dialog, "SpinEdit2")->setProperty("value", 5);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    // The showing ends as after any OK; only the box tells what became of the clock.
    QCOMPARE(modalResult, int(QDialog::Accepted));
    // The write is attempted whatever the outcome, and HourText is stored as '09' even when the
    // clock refuses.
    QVERIFY(m_dos.timeWrites == std::vector<FakeDos::TimeWrite>({{9, 5, 0, 0}}));
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), QStringLiteral("09"));
    // On success no box opens and the clock reads 09:05. On refusal one box opens, titled as the
    // dialog, with the fixed headline and then the reason, and the clock keeps 14:07:31.20.
    if (reason.isEmpty()) {
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("09:05:00.00"));
    } else {
        QCOMPARE(
            boxes.texts, QStringList({"Kestra Time Set", "The clock was not changed.", reason}));
        QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("14:07:31.20"));
    }
}

void TestTimeDialog::glyphsSitAtTheMargin_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("OKBtn") << "OKBtn";
    QTest::newRow("CancelBtn") << "CancelBtn";
}

void TestTimeDialog::glyphsSitAtTheMargin()
{
    QFETCH(QString, name);
    TTimeDialog dialog(&m_dos);
    // A glyph whose first opaque column is 4 must change column 6 of the button first, since the
    // margin is 2 pixels.
    auto *button = control<QPushButton>(dialog, name.toLatin1().constData());
    // The caption would move with the glyph; the glyph is found on the bare face.
    button->setText(QString());
    // The caption is cleared before both grabs, so that only the glyph separates them.
    const QImage withGlyph = button->grab().toImage();
    const QIcon glyph = button->icon();
    button->setIcon(QIcon());
    const QImage withoutGlyph = button->grab().toImage();
    // The glyph is drawn at the button's icon size and pixel ratio so that its columns match the
    // grabbed images.
    const QImage glyphAlone = glyph.pixmap(button->iconSize(), button->devicePixelRatio())
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
    // Margin 2: the glyph's first painted column, 2 pixels in from the button's left edge.
    QCOMPARE(firstDifferingColumn(withGlyph, withoutGlyph), 2 + firstOpaqueColumn(glyphAlone));
}

void TestTimeDialog::everyControlIsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    // The bevel and the list borrow the name of the label that heads them. The spin edits are
    // named Hours and Minutes, without ranges.
    QTest::newRow("Bevel1") << "Bevel1" << int(QAccessible::Border) << "Set Time";
    QTest::newRow("Label3") << "Label3" << int(QAccessible::StaticText) << "Set Time";
    QTest::newRow("Label1") << "Label1" << int(QAccessible::StaticText) << "Hours 00-23";
    QTest::newRow("Label2") << "Label2" << int(QAccessible::StaticText) << "Minutes 00-59";
    QTest::newRow("SpinEdit1") << "SpinEdit1" << int(QAccessible::SpinBox) << "Hours";
    QTest::newRow("SpinEdit2") << "SpinEdit2" << int(QAccessible::SpinBox) << "Minutes";
    QTest::newRow("Label4") << "Label4" << int(QAccessible::StaticText) << "Current Path";
    QTest::newRow("ListBox1") << "ListBox1" << int(QAccessible::List) << "Current Path";
    QTest::newRow("OKBtn") << "OKBtn" << int(QAccessible::PushButton) << "OK";
    QTest::newRow("CancelBtn") << "CancelBtn" << int(QAccessible::PushButton) << "Cancel";
}

void TestTimeDialog::everyControlIsNamedForScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    TTimeDialog dialog(&m_dos);
    QWidget *widget = control<QWidget>(dialog, name.toLatin1().constData());
    QString value;
    QString spokenName;
    int spokenRole = -1;
    // The interface is queried while the dialog is shown, and the answers are copied out so that
    // the comparisons run after exec returns.
    showModally(dialog, [&] {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        spokenName = accessible->text(QAccessible::Name);
        spokenRole = accessible->role();
        // A spin edit's value text is what it shows, so the minute gives 7 and not 07.
        value = accessible->text(QAccessible::Value);
        dialog.reject();
    });
    QCOMPARE(spokenRole, role);
    QCOMPARE(spokenName, accessibleName);
    // The spin edits say what they hold, as they show it.
    if (name == QLatin1String("SpinEdit1"))
        QCOMPARE(value, QStringLiteral("14"));
    if (name == QLatin1String("SpinEdit2"))
        QCOMPARE(value, QStringLiteral("7"));
}

void TestTimeDialog::controlsBuiltAtFirstShowing()
{
    // With controls deferred, nothing but the Dos1 child exists until the first showing, while the
    // object name is already set.
    TTimeDialog dialog(&m_dos, nullptr, TTimeDialog::Controls::AtFirstShowing);
    QVERIFY(dialog.isHidden());
    QVERIFY(!dialog.findChild<QWidget *>());
    QCOMPARE(dialog.objectName(), QStringLiteral("TimeDialog"));
    QVERIFY(dialog.findChild<TDos *>(QStringLiteral("Dos1")));

    int hour = -1;
    int minute = -1;
    QWidget *focus = nullptr;
    // The first showing must build the controls, fill them from the clock's 14:07 and focus OK,
    // before the hour becomes 9 and OK is clicked.
    const int result = showModally(dialog, [&] {
        hour = control<SpinEdit>(dialog, "SpinEdit1")->value();
        minute = control<SpinEdit>(dialog, "SpinEdit2")->value();
        focus = dialog.focusWidget();
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(9);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(hour, 14);
    QCOMPARE(minute, 7);
    QCOMPARE(focus, control<QWidget>(dialog, "OKBtn"));
    QCOMPARE(result, int(QDialog::Accepted));
    // Only the hour changed, so the single write carries 9 and the clock's minute 7, with seconds
    // and hundredths 0.
    QVERIFY(m_dos.timeWrites == std::vector<FakeDos::TimeWrite>({{9, 7, 0, 0}}));

    // Once shown, it is the dialog built at once, control for control.
    TTimeDialog built(&m_dos);
    QCOMPARE(dialog.windowTitle(), built.windowTitle());
    QCOMPARE(dialog.minimumSize(), built.minimumSize());
    QCOMPARE(dialog.maximumSize(), built.maximumSize());
    // Only direct children are compared, and their counts must match, so an extra or missing
    // control fails.
    const auto controls = built.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), controls.size());
    for (QWidget *expected : controls) {
        const QByteArray name = expected->objectName().toLatin1();
        QWidget *shown = control<QWidget>(dialog, name.constData());
        QCOMPARE(shown->metaObject()->className(), expected->metaObject()->className());
        QCOMPARE(shown->geometry(), expected->geometry());
        QCOMPARE(shown->toolTip(), expected->toolTip());
        // built is never shown, so polishing it resolves the font to compare with the shown
        // dialog.
        expected->ensurePolished();
        QCOMPARE(shown->font(), expected->font());
        QCOMPARE(shown->palette().color(shown->foregroundRole()),
            expected->palette().color(expected->foregroundRole()));
        if (auto *label = qobject_cast<QLabel *>(expected))
            QCOMPARE(qobject_cast<QLabel *>(shown)->text(), label->text());
        if (auto *button = qobject_cast<QPushButton *>(expected))
            QCOMPARE(qobject_cast<QPushButton *>(shown)->text(), button->text());
    }
}

// Creates the widget application object and runs every test slot.
QTEST_MAIN(TestTimeDialog)
#include "tst_timeset.moc"
