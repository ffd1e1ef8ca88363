#include "windowarrival.h"

#include <QTest>

Q_DECLARE_METATYPE(WindowSystem::Showing)
Q_DECLARE_METATYPE(ArrivalStep)

// What the main window asks of the window system while it comes up: never more than to be shown
// and to have the focus nothing else has.
class TestWindowArrival : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextStep_data();
    void nextStep();
};

void TestWindowArrival::nextStep_data()
{
    using Showing = WindowSystem::Showing;
    QTest::addColumn<bool>("exposed");
    QTest::addColumn<Showing>("showing");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("anotherWindowActive");
    QTest::addColumn<int>("focusRequests");
    QTest::addColumn<int>("showRequests");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<ArrivalStep>("step");
    // A window manager still starting lost the request to show it.
    QTest::newRow("not shown, taken by nothing") << false << Showing::Unclaimed << false << false
                                                 << 0 << 0 << true << ArrivalStep::ShowAgain;
    // Mapped while a window manager was starting, which passed it by: nothing can move or close
    // it, whatever focus it has.
    QTest::newRow("on the screen, taken by no window manager")
        << true << Showing::Unclaimed << true << false << 0 << 0 << false << ArrivalStep::ShowAgain;
    QTest::newRow("taken by no window manager after eight requests")
        << true << Showing::Unclaimed << false << false << 0 << 8 << false << ArrivalStep::Done;
    QTest::newRow("minimised or on another desktop by the window manager")
        << false << Showing::Held << false << false << 0 << 0 << false << ArrivalStep::Done;
    QTest::newRow("shown under another window")
        << false << Showing::Shown << false << false << 0 << 0 << false << ArrivalStep::Done;
    // A window manager that is starting takes the focus away to nothing once it has the screen.
    QTest::newRow("shown with the focus, a window manager settling")
        << true << Showing::Shown << true << false << 0 << 0 << false << ArrivalStep::LookAgain;
    QTest::newRow("shown with the focus, settled")
        << true << Showing::Shown << true << false << 0 << 0 << true << ArrivalStep::Done;
    QTest::newRow("shown, another window has the focus")
        << true << Showing::Shown << false << true << 0 << 0 << false << ArrivalStep::Done;
    QTest::newRow("shown, nothing has the focus")
        << true << Showing::Shown << false << false << 0 << 0 << true << ArrivalStep::AskForFocus;
    QTest::newRow("shown, nothing has the focus after five requests, a window manager settling")
        << true << Showing::Shown << false << false << 5 << 0 << false << ArrivalStep::AskForFocus;
    QTest::newRow("shown, nothing has the focus after five requests, settled")
        << true << Showing::Shown << false << false << 5 << 0 << true << ArrivalStep::Done;
}

void TestWindowArrival::nextStep()
{
    QFETCH(bool, exposed);
    QFETCH(WindowSystem::Showing, showing);
    QFETCH(bool, active);
    QFETCH(bool, anotherWindowActive);
    QFETCH(int, focusRequests);
    QFETCH(int, showRequests);
    QFETCH(bool, settled);
    QFETCH(ArrivalStep, step);
    const ArrivalView view {
        exposed, active, showing, anotherWindowActive, focusRequests, showRequests, settled};
    QCOMPARE(nextArrivalStep(view), step);
}

QTEST_GUILESS_MAIN(TestWindowArrival)
#include "tst_windowarrival.moc"
