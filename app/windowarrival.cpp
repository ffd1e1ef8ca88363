#include "windowarrival.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The first look comes soon after the showing; then the pauses double, up to a few seconds.
constexpr int FirstLook = 250;
constexpr int LongestPause = 2000;
// A window manager that still gives the focus to nothing has a policy of its own, and one that
// still leaves the window to itself is not one that manages windows.
constexpr int FocusRequests = 5;
constexpr int ShowRequests = 8;
// A window manager on a busy machine has taken over the screen well within this time.
constexpr qint64 SettleTime = 10000;

} // namespace

ArrivalStep nextArrivalStep(const ArrivalView &view)
{
    if (view.showing == WindowSystem::Showing::Unclaimed)
        return view.showRequests < ShowRequests ? ArrivalStep::ShowAgain : ArrivalStep::Done;
    // A window that is shown but not yet exposed is covered, or its first frame is coming.
    if (!view.exposed)
        return ArrivalStep::Done;
    if (view.anotherWindowActive)
        return ArrivalStep::Done;
    if (view.active)
        return view.settled ? ArrivalStep::Done : ArrivalStep::LookAgain;
    // A window manager settling may still take the focus away to nothing after any request.
    return !view.settled || view.focusRequests < FocusRequests ? ArrivalStep::AskForFocus
                                                               : ArrivalStep::Done;
}

WindowArrival::WindowArrival(QWidget &window, WindowSystem *windowSystem, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_windowSystem(windowSystem)
{
    if (!m_windowSystem)
        return;
    m_nextLook.setSingleShot(true);
    connect(&m_nextLook, &QTimer::timeout, this, &WindowArrival::look);
    connect(m_windowSystem, &WindowSystem::windowManagerStarted, this, &WindowArrival::start);
    m_window.installEventFilter(this);
}

bool WindowArrival::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Show)
        start();
    return QObject::eventFilter(watched, event);
}

void WindowArrival::start()
{
    m_focusRequests = 0;
    m_showRequests = 0;
    m_sinceStart.start();
    m_nextLook.start(FirstLook);
}

void WindowArrival::look()
{
    QWindow *window = m_window.windowHandle();
    if (!m_window.isVisible() || !window)
        return;
    const WindowSystem::WindowId id = window->winId();
    ArrivalView view;
    view.exposed = window->isExposed();
    view.active = m_window.isActiveWindow();
    view.showing = m_windowSystem->showing(id);
    view.anotherWindowActive = m_windowSystem->anotherWindowActive(id);
    view.focusRequests = m_focusRequests;
    view.showRequests = m_showRequests;
    view.settled = m_sinceStart.elapsed() >= SettleTime;
    switch (nextArrivalStep(view)) {
    case ArrivalStep::ShowAgain:
        ++m_showRequests;
        m_windowSystem->showAgain(id);
        break;
    case ArrivalStep::AskForFocus:
        ++m_focusRequests;
        m_window.activateWindow();
        break;
    case ArrivalStep::LookAgain:
        break;
    case ArrivalStep::Done:
        return;
    }
    m_nextLook.start(std::min(2 * m_nextLook.interval(), LongestPause));
}
