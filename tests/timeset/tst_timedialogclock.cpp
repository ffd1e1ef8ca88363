/*
 * Runs TTimeDialog against the FakeDos prepared by TimeDialogFixture, showing it modally and
 * acting on it from a zero-delay timer inside exec. The tests cover the values and focus it opens
 * with, the PATH list, and what OK, Enter, Cancel, Esc and close write to the fake clock and to
 * the static HourText and MinuteText. They also cover how activation errors and each
 * ClockWriteOutcome are reported, and stopping a wait for a time service that never answers.
 * BoxAnswerer polls for message boxes that the dialog's handlers open and accepts them.
 */
#include "timedialogfixture.h"

#include "platform/clockwait.h"
#include "timeset/spinedit.h"

#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Reads column 0 of every row of the list's model as text, in row order.
QStringList itemsOf(QListView *list)
{
    QStringList items;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        items << list->model()->index(row, 0).data().toString();
    return items;
}

// Answers every message box that opens from now on with its OK button, noting its texts.
class BoxAnswerer : public QObject
{
public:
    // Polling starts at once, so the answerer is created before the dialog is shown.
    BoxAnswerer()
    {
        // A timer keeps firing inside the nested event loop of a box's exec, so polling every 10
        // ms reaches a box the dialog opened from within a click handler and is still blocked on.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Each answered box adds three strings, so texts.size() is three times the number of
            // boxes.
            texts << box->windowTitle() << box->text() << box->informativeText();
            // Accepting ends the box's loop, which lets the dialog's handler go on.
            box->accept();
        });
        m_poll.start(10);
    }

    QStringList texts;

private:
    QTimer m_poll;
};

} // namespace

class TestTimeDialogClock : public TimeDialogFixture
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheClock();
    void unansweredWaitCanBeStopped_data();
    void unansweredWaitCanBeStopped();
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
};

void TestTimeDialogClock::opensWithTheClock()
{
    TTimeDialog dialog(&m_dos);
    int hour = -1;
    int minute = -1;
    QWidget *focus = nullptr;
    QPoint centre;
    // Values and focus are read inside exec, the state the user sees; reject then ends the loop so
    // showModally returns.
    showModally(dialog, [&] {
        hour = control<SpinEdit>(dialog, "SpinEdit1")->value();
        minute = control<SpinEdit>(dialog, "SpinEdit2")->value();
        focus = dialog.focusWidget();
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    QCOMPARE(hour, 14);
    QCOMPARE(minute, 7);
    QCOMPARE(focus, control<QWidget>(dialog, "OKBtn"));
    const QPoint screenCentre = dialog.screen()->geometry().center();
    // A tolerance of one pixel allows for rounding when the frame and screen centres are halved.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 1, "not centred on the screen");
}

void TestTimeDialogClock::listsThePathEntries_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("items");
    // PATH is split at each ';', with empty pieces kept, and the last item carries one trailing
    // blank; with no PATH the list holds a single " ".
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

void TestTimeDialogClock::listsThePathEntries()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, items);
    m_dos.environmentEntries.clear();
    for (const QString &entry : environment)
        m_dos.environmentEntries.push_back(entry.toStdString());
    TTimeDialog dialog(&m_dos);
    auto *list = control<QListView>(dialog, "ListBox1");

    // The same dialog is shown twice, and the second showing adds the entries after the first
    // ones. The list expected then is items followed by items, with the first row still current
    // and selected and each row 22 pixels high.
    for (const QStringList &expected : {items, items + items}) {
        int currentRow = -1;
        bool firstSelected = false;
        int itemHeight = 0;
        showModally(dialog, [&] {
            const QModelIndex first = list->model()->index(0, 0);
            currentRow = list->currentIndex().row();
            itemHeight = list->visualRect(first).height();
            firstSelected = list->selectionModel()->isSelected(first);
            dialog.reject();
        });
        QCOMPARE(itemsOf(list), expected);
        QCOMPARE(currentRow, 0);
        QVERIFY(firstSelected);
        QCOMPARE(itemHeight, 22);
    }
}

void TestTimeDialogClock::okWritesTheTime_data()
{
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

void TestTimeDialogClock::okWritesTheTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, clock);
    QFETCH(QString, hourText);
    QFETCH(QString, minuteText);
    QFETCH(bool, byEnter);
    TTimeDialog dialog(&m_dos);
    // Both spin edits are set through setValue, then OK is clicked or Enter pressed; either way
    // the dialog is accepted.
    const int result = showModally(dialog, [&] {
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(hour);
        control<SpinEdit>(dialog, "SpinEdit2")->setValue(minute);
        if (byEnter)
            QTest::keyClick(&dialog, Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
    QCOMPARE(m_dos.timeWrites.size(), std::size_t(1));
    // Seconds and hundredths are written as 0, so 9:05 reads back from the fake as "09:05:00.00".
    // HourText and MinuteText keep two-digit zero-padded texts such as "09" and "05".
    QVERIFY(m_dos.timeWrites.front() == (FakeDos::TimeWrite {hour, minute, 0, 0}));
    QCOMPARE(TDos(&m_dos).DOSTime(), clock);
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), hourText);
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), minuteText);
}

void TestTimeDialogClock::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Esc key") << 1;
    QTest::newRow("close command") << 2;
}

void TestTimeDialogClock::closingWithoutOkWritesNothing()
{
    QFETCH(int, way);
    // The remembered texts are set beforehand, so finding them unchanged shows that a closing
    // without OK leaves them alone, even after the hour was changed to 9.
    TTimeDialog::HourText = "07";
    TTimeDialog::MinuteText = "45";
    TTimeDialog dialog(&m_dos);
    const int result = showModally(dialog, [&] {
        control<SpinEdit>(dialog, "SpinEdit1")->setValue(9);
        if (way == 0)
            QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
        else if (way == 1)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(dialog.isHidden());
    QVERIFY(m_dos.timeWrites.empty());
    // The fake clock still reads its initial 14:07:31.20.
    QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("14:07:31.20"));
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), QStringLiteral("07"));
    QCOMPARE(QString::fromStdString(TTimeDialog::MinuteText), QStringLiteral("45"));
}

void TestTimeDialogClock::activationErrorReachesTheErrorBox()
{
    // DOS never reports such an hour; it makes the minute field unreadable.
    m_dos.dosTime = {123, 7, 31, 20};
    QStringList boxes;
    // The application title set here becomes the error's title, and the hook collects title and
    // text instead of showing a box.
    setApplicationTitle(QStringLiteral("Kestra v1.1"));
    setErrorBoxHook([&](const QString &title, const QString &text) { boxes << title << text; });
    TTimeDialog dialog(&m_dos);
    bool shown = false;
    showModally(dialog, [&] {
        shown = dialog.isVisible();
        dialog.reject();
    });
    // The error does not stop the dialog from being shown.
    QVERIFY(shown);
    QCOMPARE(boxes, QStringList({"Kestra v1.1", "':0' is not a valid integer value."}));
}

void TestTimeDialogClock::readsTheClockOnce()
{
    // The clock turns the hour between a first and a second reading.
    m_dos.laterTimes = {{13, 59, 59, 99}, {14, 0, 0, 0}};
    // Both values come from one reading: 13:59. Taking the hour from the first reading and the
    // minute from the second would give 13:00, and the other way round 14:59.
    TTimeDialog dialog(&m_dos);
    int hour = -1;
    int minute = -1;
    showModally(dialog, [&] {
        // Read through the QAbstractSpinBox base and its value property, so the check does not
        // rest on SpinEdit's own accessor.
        hour = control<QAbstractSpinBox>(dialog, "SpinEdit1")->property("value").toInt();
        minute = control<QAbstractSpinBox>(dialog, "SpinEdit2")->property("value").toInt();
        dialog.reject();
    });
    QCOMPARE(hour, 13);
    QCOMPARE(minute, 59);
}

void TestTimeDialogClock::typedValues_data()
{
    QTest::addColumn<QString>("hourKeys");
    QTest::addColumn<QString>("minuteKeys");
    // How the user confirms: "tab" leaves the spin edits with Tab and clicks OK, "click" clicks
    // OK straight from the minute box, "enter" presses Enter there.
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("shownHours");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("refused");
    // An empty key text empties the box.
    QTest::newRow("24 is brought to 23 on leaving") << "24"
                                                    << "7"
                                                    << "tab"
                                                    << "23" << 23 << 7 << false;
    // The click on OK brings the typed 60 to 59 before the time is written.
    QTest::newRow("60 minutes are brought to 59 by the click on OK") << "9"
                                                                     << "60"
                                                                     << "click"
                                                                     << "9" << 9 << 59 << false;
    QTest::newRow("one digit") << "7"
                               << "5"
                               << "tab"
                               << "7" << 7 << 5 << false;
    // "123" and "456" are cut to two characters, giving 12 and 45.
    QTest::newRow("two characters at most") << "123"
                                            << "456"
                                            << "tab"
                                            << "12" << 12 << 45 << false;
    // An emptied hour box is written as 0, the minimum it reads as.
    QTest::newRow("emptied hour box gives 00") << ""
                                               << "30"
                                               << "tab"
                                               << "" << 0 << 30 << false;
    QTest::newRow("a lone minus gives 00") << "-"
                                           << "30"
                                           << "click"
                                           << "-" << 0 << 30 << false;
    QTest::newRow("letters are not taken") << "a5"
                                           << "x1"
                                           << "tab"
                                           << "5" << 5 << 1 << false;
    // Enter, unlike the click, writes the 75 unclamped; the fake clock refuses it, and one box
    // with its three texts is answered.
    QTest::newRow("Enter keeps a typed 75, which the clock refuses") << "9"
                                                                     << "75"
                                                                     << "enter"
                                                                     << "9" << 9 << 75 << true;
}

void TestTimeDialogClock::typedValues()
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
    BoxAnswerer boxes;
    const int result = showModally(dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // From OK past Cancel into the hours, whose text Tab selects.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(dialog), QStringLiteral("SpinEdit1"));
        // Tab selected the hour text, so Backspace clears it for the empty case; otherwise the
        // typed keys replace the selection.
        if (hourKeys.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), hourKeys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(dialog), QStringLiteral("SpinEdit2"));
        // Read after Tab has left the hours, so 24 already shows as 23, while an empty box or a
        // lone minus stays as typed.
        shown = hours->text();
        QTest::keyClicks(QApplication::focusWidget(), minuteKeys);
        // With "tab", Tab leaves the minutes and the else branch below still clicks OK; only
        // "enter" skips the click.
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
    // A refused write still accepts the dialog; the refusal shows only as the box.
    QCOMPARE(boxes.texts.size(), refused ? 3 : 0);
}

void TestTimeDialogClock::refusedClockIsReported_data()
{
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
    // Sent and not answered is not refused: the box says the clock may yet change.
    QTest::newRow("no reply") << int(ClockWriteOutcome::NoReply) << ""
                              << "The system's time service did not answer in time. The request "
                                 "was sent and may still be carried out: look at the clock again "
                                 "in a moment.";
    QTest::newRow("no such local time") << int(ClockWriteOutcome::NoSuchLocalTime) << ""
                                        << "That time does not occur today in the computer's time "
                                           "zone.";
    // With a detail, the reason ends in ": " followed by the detail and a full stop; without one,
    // the sentence simply ends.
    QTest::newRow("failed in the system's words")
        << int(ClockWriteOutcome::Failed) << "Invalid argument"
        << "The system refused to set it: Invalid argument.";
    QTest::newRow("failed without words") << int(ClockWriteOutcome::Failed) << ""
                                          << "The system refused to set it.";
}

void TestTimeDialogClock::refusedClockIsReported()
{
    QFETCH(int, result);
    QFETCH(QString, detail);
    QFETCH(QString, reason);
    // The fake answers the write with this row's outcome, and detail stands for the system's own
    // words.
    m_dos.systemAnswer = {ClockWriteOutcome::Result(result), detail.toStdString()};
    TTimeDialog dialog(&m_dos);
    BoxAnswerer boxes;
    const int modalResult = showModally(dialog, [&] {
        control<QAbstractSpinBox>(dialog, "SpinEdit1")->setProperty("value", 9);
        control<QAbstractSpinBox>(dialog, "SpinEdit2")->setProperty("value", 5);
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    // The showing ends as after any OK; only the box tells what became of the clock.
    QCOMPARE(modalResult, int(QDialog::Accepted));
    // The request reaches the fake as 9:05:00.00 whatever the outcome, and HourText is remembered
    // as "09" even when the clock refused it.
    QVERIFY(m_dos.timeWrites == std::vector<FakeDos::TimeWrite>({{9, 5, 0, 0}}));
    QCOMPARE(QString::fromStdString(TTimeDialog::HourText), QStringLiteral("09"));
    // An empty reason marks the Set row: no box appears, and the clock now reads the written time.
    if (reason.isEmpty()) {
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("09:05:00.00"));
    } else {
        // Only NoReply gets the hedged headline, since the request may still be carried out. In
        // every refused row, NoReply included, the fake clock still reads 14:07:31.20.
        const QString headline = result == ClockWriteOutcome::NoReply
            ? QStringLiteral("The clock may or may not be changed.")
            : QStringLiteral("The clock was not changed.");
        QCOMPARE(boxes.texts, QStringList({"Kestra Time Set", headline, reason}));
        QCOMPARE(TDos(&m_dos).DOSTime(), QStringLiteral("14:07:31.20"));
    }
}

void TestTimeDialogClock::unansweredWaitCanBeStopped_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("cancel") << QStringLiteral("cancel");
    QTest::newRow("close command") << QStringLiteral("close");
}

void TestTimeDialogClock::unansweredWaitCanBeStopped()
{
    QFETCH(QString, way);
    // The fake never answers the write, so OK leaves the dialog waiting in ClockWait until
    // something stops it.
    m_dos.neverAnswers = true;
    TTimeDialog dialog(&m_dos);
    BoxAnswerer boxes;
    bool stopped = false;
    bool waitingOn = false;
    // Looks once the stop has had time to work, and ends a wait it did not stop.
    QTimer lookAfterTheStop;
    lookAfterTheStop.setSingleShot(true);
    // Records whether the wait is still on after the stop, then stops it itself, so a stop that
    // did not work fails the test instead of leaving exec hanging.
    connect(&lookAfterTheStop, &QTimer::timeout, &dialog, [&] {
        waitingOn = ClockWait::isWaiting();
        ClockWait::stop();
    });
    const int modalResult = showModally(dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        control<QAbstractSpinBox>(dialog, "SpinEdit1")->setProperty("value", 9);
        control<QAbstractSpinBox>(dialog, "SpinEdit2")->setProperty("value", 5);
        // The wait, once OK has sent the request, is stopped from the dialog.
        QTimer::singleShot(50, &dialog, [&] {
            // Set before the click, this fires 50 ms into the wait the click starts: the dialog is
            // still shown, and OK is disabled while the wait lasts.
            QVERIFY(ClockWait::isWaiting());
            QVERIFY(dialog.isVisible());
            QVERIFY(!control<QPushButton>(dialog, "OKBtn")->isEnabled());
            if (way == u"escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (way == u"cancel")
                QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
            else
                dialog.close();
            stopped = true;
            // The check waits 500 ms so the stop has had time to end the wait.
            lookAfterTheStop.start(500);
        });
        QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
    });
    QVERIFY(stopped);
    QVERIFY2(!waitingOn, "the wait went on after it was stopped");
    // No wait is left running for the next row, and the dialog has closed.
    QVERIFY(!ClockWait::isWaiting());
    QVERIFY(dialog.isHidden());
    // Sent is not refused: the user is told the clock may yet change.
    QCOMPARE(boxes.texts,
        QStringList({"Kestra Time Set", "The clock may or may not be changed.",
            "The system's time service did not answer in time. The request was sent and may "
            "still be carried out: look at the clock again in a moment."}));
    // Even when stopped by Esc, Cancel or close, the showing ends as accepted because the request
    // was sent, and OK is enabled again for a later showing.
    QCOMPARE(modalResult, int(QDialog::Accepted));
    QVERIFY(control<QPushButton>(dialog, "OKBtn")->isEnabled());
}

QTEST_MAIN(TestTimeDialogClock)
#include "tst_timedialogclock.moc"
