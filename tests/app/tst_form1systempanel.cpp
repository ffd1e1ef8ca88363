// Mouse events go through the window system's path, so that the application knows which
// buttons are down, as it does with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "formfixture.h"

#include "controls/bargauge.h"
#include "controls/mhdice.h"
#include "controls/mhgauge.h"
#include "controls/piegauge.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>

// The drive list, the unit buttons and Detail of the main window, over fake drives.
class TestForm1SystemPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activationFillsThePanel();
    void letterClickRefreshesThePanelInOrder();
    void unitButtonsChangeTextAndBetButNotTheUnit();
    void letterWithoutDrive();
    void arrowKeyMovesToTheNextLetter();
    void everyWayOfChoosingALetterRunsTheHandlerOnce_data();
    void everyWayOfChoosingALetterRunsTheHandlerOnce();
    void detailShowsTheInformationBox();

private:
    static void setUpDrives(FormFixture &fixture);
    static void clickLetter(FormFixture &fixture, int row);
};

void TestForm1SystemPanel::setUpDrives(FormFixture &fixture)
{
    // Drive C is the fixed drive, 100 Mb in all with 50 Mb free, as the activation captions show.
    fixture.addFixedDriveC();

    // Index 3 is drive D, list row 3 and CurrentDrive 4. Its 1213952 free bytes / 1048576 give
    // 1.15771484375 Mb, and its 1457664 total bytes show as 1Mb.
    FakeDriveQueries::Drive &d = fixture.drives.drive(3);
    d.driveType = DriveType::Removable;
    d.params = TDeviceParams {7, 80, 2880, 18, 2, 0};
    d.freeBytes = 1213952;
    d.totalBytes = 1457664;

    // 1610612736 / 1048576 = 1536, the Free Memory caption. The three percentages fill Gauge1 to
    // Gauge3 in turn.
    fixture.resources.freeSpace = 1610612736;
    fixture.resources.percentages = {61, 72, 83};
    fixture.processor.processorClass = 4;
    fixture.processor.ticks = 30 * 65536;
}

void TestForm1SystemPanel::clickLetter(FormFixture &fixture, int row)
{
    auto *list = fixture.control<QListWidget>("ListBox1");
    // The row is scrolled into view first, so the centre of its rectangle lies inside the viewport
    // where the click lands.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void TestForm1SystemPanel::activationFillsThePanel()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    QCOMPARE(fixture.caption("Label7"), QStringLiteral("50 Mb/  100Mb Total"));
    QCOMPARE(fixture.caption("Label3"), QStringLiteral("Drive C"));
    QCOMPARE(fixture.caption("Label4"), QStringLiteral("33.41 Mhz approx CPU speed"));
    QCOMPARE(fixture.caption("Label5"), QStringLiteral("1536Mb Free Memory"));
    QCOMPARE(fixture.control<BarGauge>("Gauge1")->progress(), 61);
    QCOMPARE(fixture.control<BarGauge>("Gauge2")->progress(), 72);
    QCOMPARE(fixture.control<BarGauge>("Gauge3")->progress(), 83);
    // The pie shows the percentage of drive C that is free, 50 of 100.
    QCOMPARE(fixture.control<PieGauge>("Gauge4")->progress(), 50);
    QCOMPARE(fixture.control<MhGauge>("Mhgauge1")->value(), 33);
    // The text and the needle come from two measurements.
    QCOMPARE(fixture.processor.runs, 2);
}

void TestForm1SystemPanel::letterClickRefreshesThePanelInOrder()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    // These are changed after activation, so the click's refresh can be told apart from the first
    // fill.
    fixture.resources.percentages = {10, 20, 30};
    fixture.processor.ticks = 31 * 65536;
    const QColor windowColor = fixture.form->palette().color(QPalette::Window);
    fixture.control<MhDice>("MhDice1")->setFillColor(Qt::white);

    // The clock is read last, for the time caption: by then everything before it is done
    // and the dice are not yet coloured.
    QStringList seenAtTimeCaption;
    // The callback takes a snapshot of the captions, the gauges and the dice colour at the moment
    // the clock is read.
    fixture.clock.onRead = [&] {
        seenAtTimeCaption << fixture.caption("Label7") << fixture.caption("Label3")
                          << fixture.caption("Label4") << fixture.caption("Label5")
                          << QString::number(fixture.control<BarGauge>("Gauge3")->progress())
                          << QString::number(fixture.control<PieGauge>("Gauge4")->progress())
                          << fixture.control<MhDice>("MhDice1")->fillColor().name();
    };
    clickLetter(fixture, 3);
    // Cleared so that later clock reads add nothing.
    fixture.clock.onRead = nullptr;

    // By then the pie shows D's free share, 1213952 / 1457664, about 83 percent, and Gauge3
    // already shows the new 30.
    QCOMPARE(seenAtTimeCaption,
        (QStringList {"1.15771484375 Mb/  1Mb Total is a Floppy disk ", "Drive D",
            "32.33 Mhz approx CPU speed", "1536Mb Free Memory", "30", "83", "#ffffff"}));
    QCOMPARE(fixture.form->state().CurrentDrive, 4);
    // After the clock is read, both dice take the window colour.
    QCOMPARE(fixture.control<MhDice>("MhDice1")->fillColor(), windowColor);
    QCOMPARE(fixture.control<MhDice>("MhDice2")->fillColor(), windowColor);
    // The needle is left alone.
    QCOMPARE(fixture.control<MhGauge>("Mhgauge1")->value(), 33);
}

void TestForm1SystemPanel::unitButtonsChangeTextAndBetButNotTheUnit()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    // C's free space drops to zero. The caption shows it at once, but the pie takes it up only on
    // the next letter click.
    fixture.drives.drive(2).freeBytes = 0;

    QTest::mouseClick(fixture.control("RadioButton2"), Qt::LeftButton);
    // 102400 Kb is the same 100 Mb, and this button sets the bet to 50.
    QCOMPARE(fixture.caption("Label7"), QStringLiteral("0 Kb/  102400Kb Total"));
    QCOMPARE(fixture.form->state().game.BetAmount, 50);
    // SpaceUnit keeps its old value although the text is now in Kb.
    QCOMPARE(fixture.form->state().SpaceUnit, 2);
    // The pie is not refreshed by a unit button.
    QCOMPARE(fixture.control<PieGauge>("Gauge4")->progress(), 50);

    QTest::mouseClick(fixture.control("RadioButton1"), Qt::LeftButton);
    QCOMPARE(fixture.caption("Label7"), QStringLiteral("0 Bytes/  104857600 Total"));
    QCOMPARE(fixture.form->state().game.BetAmount, 25);

    // The next letter click reads the buttons.
    clickLetter(fixture, 2);
    // Choosing C again with the byte button selected gives SpaceUnit 0, and the pie shows the zero
    // free space.
    QCOMPARE(fixture.form->state().SpaceUnit, 0);
    QCOMPARE(fixture.control<PieGauge>("Gauge4")->progress(), 0);
}

void TestForm1SystemPanel::letterWithoutDrive()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    // Row 16 is Q, for which the fake provides no drive.
    clickLetter(fixture, 16);
    QCOMPARE(fixture.caption("Label7"), QStringLiteral(" Invalid Drive "));
    QCOMPARE(fixture.caption("Label3"), QStringLiteral("Drive Q"));
    QCOMPARE(fixture.control<PieGauge>("Gauge4")->progress(), 0);
}

void TestForm1SystemPanel::arrowKeyMovesToTheNextLetter()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    auto *list = fixture.control<QListWidget>("ListBox1");
    list->setFocus();
    // Down from the selected C moves the selection to D.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(fixture.caption("Label3"), QStringLiteral("Drive D"));
    QCOMPARE(fixture.form->state().CurrentDrive, 4);
}

void TestForm1SystemPanel::everyWayOfChoosingALetterRunsTheHandlerOnce_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("caption");

    QTest::newRow("click on the selected letter") << "click C"
                                                  << "Drive C";
    QTest::newRow("click on another letter") << "click D"
                                             << "Drive D";
    QTest::newRow("press on C, drag to I and release there") << "drag"
                                                             << "Drive I";
    QTest::newRow("down key") << "key"
                              << "Drive D";
    QTest::newRow("wheel one notch towards the user") << "wheel"
                                                      << "Drive D";
}

void TestForm1SystemPanel::everyWayOfChoosingALetterRunsTheHandlerOnce()
{
    QFETCH(QString, gesture);
    QFETCH(QString, caption);

    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    auto *list = fixture.control<QListWidget>("ListBox1");
    QWidget *viewport = list->viewport();
    const auto centreOf = [list](int row) {
        // Scrolls first so that the returned point lies among the visible rows.
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    };
    // Each run of the handler measures the processor once.
    const int runsBefore = fixture.processor.runs;
    if (gesture == "click C") {
        clickLetter(fixture, 2);
    } else if (gesture == "click D") {
        clickLetter(fixture, 3);
    } else if (gesture == "drag") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(2));
        // The list scrolls under the held pointer, which comes to rest on I.
        QTest::mouseMove(viewport, centreOf(8) + QPoint(1, 0));
        // The release lands one pixel right of I's centre, where the move left the pointer.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(8) + QPoint(1, 0));
    } else if (gesture == "key") {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    } else if (gesture == "wheel") {
        const QPointF position = viewport->rect().center();
        // An angle delta of -120 is one notch towards the user, which moves the selection one
        // letter down, to D.
        QWheelEvent wheel(position, viewport->mapToGlobal(position), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // Pending events are processed, so a delayed second run of the handler would be counted too.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.processor.runs - runsBefore, 1);
    QCOMPARE(fixture.caption("Label3"), caption);
    // The selected item's text is the caption's last letter, so the list and the caption agree.
    QCOMPARE(list->selectedItems().value(0)->text(), caption.right(1));
}

void TestForm1SystemPanel::detailShowsTheInformationBox()
{
    FormFixture fixture;
    setUpDrives(fixture);
    fixture.createAndActivate();
    QString title, text;
    int buttons = 0;
    // QMessageBox runs its own event loop, so the check is queued on a zero timer that runs inside
    // that loop and then accepts the box.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        buttons = box->buttons().size();
        box->accept();
    });
    QTest::mouseClick(fixture.control("BitBtn1"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Information"));
    // The box reports on the current drive, C, whose values come from the fixture's fixed drive.
    QCOMPARE(text,
        QStringLiteral("Cyls=1023 Heads=16 sec/trk=63 total sectors=1031121 "
                       "Serial No is 12345678"));
    QCOMPARE(buttons, 1);
    // Detail leaves the current drive at C, number 3.
    QCOMPARE(fixture.form->state().CurrentDrive, 3);
}

QTEST_MAIN(TestForm1SystemPanel)
#include "tst_form1systempanel.moc"
