// Mouse events go through the window system's path, so that the application knows which
// buttons are down, as it does with a real mouse.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/glyphicons.h"
#include "controls/spinbutton.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

namespace {

// Points in the upper and lower halves of the 25x25 button made in init; the halves split between
// rows 11 and 12.
const QPoint UpHalf(12, 5);
const QPoint DownHalf(12, 19);

} // namespace

class TestSpinButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void repeatsAfterTheClassicPauses();
    void clickOnAHalfEmitsItsSignal_data();
    void clickOnAHalfEmitsItsSignal();
    void heldHalfRepeatsUntilReleased_data();
    void heldHalfRepeatsUntilReleased();
    void leavingTheHeldHalfStopsTheClicks();
    void arrowKeysClickTheHalves();
    void aModalWindowThatTakesTheReleaseEndsTheRepeat();
    void losingTheWindowEndsTheRepeat();

private:
    // A new button is built before each test and deleted after it, so no timer or press state
    // carries over.
    SpinButton *m_button = nullptr;
};

void TestSpinButton::initTestCase()
{
    initWidgetResources();
}

void TestSpinButton::init()
{
    m_button = new SpinButton;
    m_button->resize(25, 25);
    m_button->show();
    // The button must be on screen before mouse events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(m_button));
}

void TestSpinButton::cleanup()
{
    delete m_button;
    m_button = nullptr;
}

void TestSpinButton::repeatsAfterTheClassicPauses()
{
    // Pins the repeat timing in milliseconds: the first repeat 400 ms after the press, then one
    // every 100 ms; later tests wait in multiples of these.
    QCOMPARE(SpinButton::InitialRepeatDelay, 400);
    QCOMPARE(SpinButton::RepeatInterval, 100);
}

void TestSpinButton::clickOnAHalfEmitsItsSignal_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");

    // Rows 0 to 11 of the 25-pixel height belong to the up half and rows 12 to 24 to the down
    // half.
    QTest::newRow("top edge") << QPoint(12, 0) << 1 << 0;
    QTest::newRow("up half") << UpHalf << 1 << 0;
    QTest::newRow("last row of the up half") << QPoint(12, 11) << 1 << 0;
    QTest::newRow("first row of the down half") << QPoint(12, 12) << 0 << 1;
    QTest::newRow("down half") << DownHalf << 0 << 1;
    QTest::newRow("bottom edge") << QPoint(12, 24) << 0 << 1;
}

void TestSpinButton::clickOnAHalfEmitsItsSignal()
{
    QFETCH(QPoint, position);
    QFETCH(int, ups);
    QFETCH(int, downs);

    QSignalSpy up(m_button, &SpinButton::upClicked);
    QSignalSpy down(m_button, &SpinButton::downClicked);
    // A click is a press and release at once, too quick for any repeat, so exactly one signal is
    // expected.
    QTest::mouseClick(m_button, Qt::LeftButton, {}, position);
    QCOMPARE(up.count(), ups);
    QCOMPARE(down.count(), downs);
}

void TestSpinButton::heldHalfRepeatsUntilReleased_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("upward");

    QTest::newRow("up") << UpHalf << true;
    QTest::newRow("down") << DownHalf << false;
}

void TestSpinButton::heldHalfRepeatsUntilReleased()
{
    QFETCH(QPoint, position);
    QFETCH(bool, upward);

    QSignalSpy held(m_button, upward ? &SpinButton::upClicked : &SpinButton::downClicked);
    QSignalSpy other(m_button, upward ? &SpinButton::downClicked : &SpinButton::upClicked);
    QTest::mousePress(m_button, Qt::LeftButton, {}, position);
    // Nothing is emitted at the press itself.
    QCOMPARE(held.count(), 0);
    // QTRY_VERIFY runs the event loop while polling, letting the repeat timer emit at least three
    // times.
    QTRY_VERIFY(held.count() >= 3);

    QTest::mouseRelease(m_button, Qt::LeftButton, {}, position);
    const int afterRelease = held.count();
    // Waiting a full initial delay and three intervals would show any repeat still running after
    // the release.
    QTest::qWait(SpinButton::InitialRepeatDelay + 3 * SpinButton::RepeatInterval);
    QCOMPARE(held.count(), afterRelease);
    QCOMPARE(other.count(), 0);
}

void TestSpinButton::leavingTheHeldHalfStopsTheClicks()
{
    QSignalSpy up(m_button, &SpinButton::upClicked);
    QSignalSpy down(m_button, &SpinButton::downClicked);
    QTest::mousePress(m_button, Qt::LeftButton, {}, UpHalf);
    // Moving onto the other half must stop the held half clicking without the other half counting
    // as pressed, so neither signal fires, even at the release.
    QTest::mouseMove(m_button, DownHalf);
    QTest::qWait(SpinButton::InitialRepeatDelay + 3 * SpinButton::RepeatInterval);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, DownHalf);
    QCOMPARE(up.count(), 0);
    QCOMPARE(down.count(), 0);
}

void TestSpinButton::arrowKeysClickTheHalves()
{
    QSignalSpy up(m_button, &SpinButton::upClicked);
    QSignalSpy down(m_button, &SpinButton::downClicked);
    // Key events go to the focus widget, so the button takes focus first.
    m_button->setFocus();
    QTest::keyClick(m_button, Qt::Key_Up);
    QTest::keyClick(m_button, Qt::Key_Up);
    QTest::keyClick(m_button, Qt::Key_Down);
    // Left is expected to emit neither signal, leaving two ups and one down.
    QTest::keyClick(m_button, Qt::Key_Left);
    QCOMPARE(up.count(), 2);
    QCOMPARE(down.count(), 1);
}

void TestSpinButton::aModalWindowThatTakesTheReleaseEndsTheRepeat()
{
    // The first repeated click opens a modal window (as an error box does); the mouse is
    // released over it, so the button never sees its release.
    int clicks = 0;
    int modalWindows = 0;
    // Every upClicked is counted, but the dialog opens only the first time; exec runs a nested
    // event loop while the button is still held.
    connect(m_button, &SpinButton::upClicked, this, [&] {
        ++clicks;
        if (modalWindows > 0)
            return;
        ++modalWindows;
        QDialog box(m_button);
        box.resize(100, 60);
        // The timer, parented to the box, releases the mouse over the box and then closes it, so
        // the button never gets the release.
        QTimer::singleShot(SpinButton::InitialRepeatDelay, &box, [&box] {
            QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(50, 30));
            box.accept();
        });
        box.exec();
    });
    QTest::mousePress(m_button, Qt::LeftButton, {}, UpHalf);
    QTRY_COMPARE(modalWindows, 1);
    QTest::qWait(SpinButton::InitialRepeatDelay + 5 * SpinButton::RepeatInterval);
    // Only the click that opened the box may fire: after the box closes the repeat must not
    // resume, though the button saw no release.
    QCOMPARE(clicks, 1);
    // With QPA mouse handling the application tracks buttons, so this shows the release was
    // delivered and nothing is still held.
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
}

void TestSpinButton::losingTheWindowEndsTheRepeat()
{
    QSignalSpy up(m_button, &SpinButton::upClicked);
    QTest::mousePress(m_button, Qt::LeftButton, {}, UpHalf);
    // Hiding the button while pressed must stop the repeat before its first click.
    m_button->hide();
    QTest::qWait(SpinButton::InitialRepeatDelay + 3 * SpinButton::RepeatInterval);
    QCOMPARE(up.count(), 0);
    // The mouse is still down: the release reaches no one.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, UpHalf);
}

QTEST_MAIN(TestSpinButton)
#include "tst_spinbutton.moc"
