// Mouse events go through the window system's path, so that the application knows which
// buttons are down, as it does with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/listchoice.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Each way the current letter can change, by the user or by the program, that the test drives.
enum class Gesture {
    ClickSelected,
    ClickOther,
    Drag,
    DragAndBack,
    DragOut,
    KeyDown,
    KeyUpAtTop,
    WheelTowardsUser,
    WheelAway,
    HalfNotch,
    ProgramSelection
};

} // namespace

// Lets Gesture serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Gesture)

// A letter list one row high, as the drive list is.
class TestListChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void eachChoiceIsReportedOnce_data();
    void eachChoiceIsReportedOnce();

private:
    void pressOn(int row);
    void moveOnto(int row);
    void wheel(int angle);

    // Created in init and deleted in cleanup, so every data row starts with a fresh list.
    QListWidget *m_list = nullptr;
    // Counts mouse moves across the test so that two moves in a row never land on the same pixel.
    int m_moves = 0;
};

void TestListChoice::init()
{
    m_list = new QListWidget;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        new QListWidgetItem(QString(QLatin1Char(letter)), m_list);
    // Rows 24 pixels high in a list 25 pixels high leave about one row visible, so other rows must
    // be scrolled into view before they are pressed.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setSizeHint(QSize(0, 24));
    m_list->resize(49, 25);
    // Row 2, the letter C, is current before each gesture; the expected rows in the data count
    // from it.
    m_list->setCurrentRow(2);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void TestListChoice::cleanup()
{
    delete m_list;
    m_list = nullptr;
}

void TestListChoice::pressOn(int row)
{
    // Scrolling first puts the row in view, so the centre of its visual rectangle lies inside the
    // viewport.
    m_list->scrollToItem(m_list->item(row));
    QTest::mousePress(
        m_list->viewport(), Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(row)).center());
}

// With the button down the list scrolls (as it does when the pointer leaves it) and the
// pointer comes to rest on the row.
void TestListChoice::moveOnto(int row)
{
    m_list->scrollToItem(m_list->item(row));
    // A move to where the pointer already is would be no move at all.
    ++m_moves;
    // The extra offset alternates: the first move adds 2 pixels and the second adds 1, because
    // m_moves % 2 flips between 1 and 0.
    QTest::mouseMove(m_list->viewport(),
        m_list->visualItemRect(m_list->item(row)).center() + QPoint(1 + m_moves % 2, 0));
}

void TestListChoice::wheel(int angle)
{
    const QPointF position = m_list->viewport()->rect().center();
    // An angle of 120 is one wheel notch, and a negative angle is a turn towards the user. The
    // pixel delta is left empty, so only the angle counts.
    QWheelEvent event(position, m_list->viewport()->mapToGlobal(position), QPoint(),
        QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport and handled before sendEvent returns.
    QCoreApplication::sendEvent(m_list->viewport(), &event);
}

void TestListChoice::eachChoiceIsReportedOnce_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("choices");
    QTest::addColumn<int>("selectedRow");

    // Even a click on the already current row 2 must report one choice.
    QTest::newRow("click on the selected letter") << Gesture::ClickSelected << 1 << 2;
    QTest::newRow("click on another letter") << Gesture::ClickOther << 1 << 3;
    QTest::newRow("press on one letter, release on another") << Gesture::Drag << 1 << 8;
    QTest::newRow("drag away and back to the pressed letter") << Gesture::DragAndBack << 1 << 3;
    QTest::newRow("drag out of the list") << Gesture::DragOut << 1 << 8;
    QTest::newRow("down key") << Gesture::KeyDown << 1 << 3;
    QTest::newRow("up key on the first letter") << Gesture::KeyUpAtTop << 0 << 0;
    // One notch towards the user moves from row 2 to 3 and one notch away moves to row 1. Half a
    // notch neither moves nor reports.
    QTest::newRow("wheel towards the user") << Gesture::WheelTowardsUser << 1 << 3;
    QTest::newRow("wheel away from the user") << Gesture::WheelAway << 1 << 1;
    QTest::newRow("half a notch") << Gesture::HalfNotch << 0 << 2;
    // A change made by the program is not reported as a choice, even though the row moves to 5.
    QTest::newRow("selection by the program") << Gesture::ProgramSelection << 0 << 5;
}

void TestListChoice::eachChoiceIsReportedOnce()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, choices);
    QFETCH(int, selectedRow);

    // Set before ListChoice exists, so this move is not counted.
    if (gesture == Gesture::KeyUpAtTop)
        m_list->setCurrentRow(0);
    // Parented to the list, so it is deleted with the list in cleanup.
    auto *choice = new ListChoice(m_list);
    QSignalSpy chosen(choice, &ListChoice::chosen);
    QWidget *viewport = m_list->viewport();
    switch (gesture) {
    case Gesture::ClickSelected:
    case Gesture::ClickOther: {
        const int row = gesture == Gesture::ClickSelected ? 2 : 3;
        pressOn(row);
        QTest::mouseRelease(
            viewport, Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(row)).center());
        break;
    }
    case Gesture::Drag:
        pressOn(2);
        moveOnto(8);
        QTest::mouseRelease(
            viewport, Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(8)).center());
        break;
    case Gesture::DragAndBack:
        pressOn(3);
        moveOnto(8);
        // Moving back before the release ends the drag on the pressed row 3.
        moveOnto(3);
        QTest::mouseRelease(
            viewport, Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(3)).center());
        break;
    case Gesture::DragOut:
        pressOn(2);
        moveOnto(8);
        // Released 20 pixels right of the viewport; the row last under the pointer, 8, stays
        // selected and one choice is reported.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(viewport->width() + 20, 5));
        break;
    case Gesture::KeyDown:
    case Gesture::KeyUpAtTop:
        m_list->setFocus();
        QTest::keyClick(m_list, gesture == Gesture::KeyDown ? Qt::Key_Down : Qt::Key_Up);
        break;
    case Gesture::WheelTowardsUser:
        wheel(-120);
        break;
    case Gesture::WheelAway:
        wheel(120);
        break;
    case Gesture::HalfNotch:
        wheel(-60);
        break;
    case Gesture::ProgramSelection: {
        // With the list's own signals blocked, the row still changes to 5, and chosen must stay at
        // zero.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(5);
        break;
    }
    }
    // A press ends just after its release.
    QCoreApplication::processEvents();
    QCOMPARE(chosen.count(), choices);
    QCOMPARE(m_list->currentRow(), selectedRow);
    // The first selected item must be the current row's item, so selection and current row agree.
    QCOMPARE(m_list->selectedItems().value(0), m_list->item(selectedRow));
}

QTEST_MAIN(TestListChoice)
#include "tst_listchoice.moc"
