#pragma once

#include "platform/windowsystem.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

// Where the window stands on one look while it comes up.
struct ArrivalView
{
    bool exposed = false;
    bool active = false;
    WindowSystem::Showing showing = WindowSystem::Showing::Shown;
    bool anotherWindowActive = false;
    int focusRequests = 0;
    int showRequests = 0;
    // Whether a window manager arriving meanwhile has had the time to settle: until then it may
    // still take the focus away to nothing.
    bool settled = false;
};

enum class ArrivalStep {
    ShowAgain,
    AskForFocus,
    LookAgain,
    Done,
};

// What the window does after one look: a window that no window manager has taken asks again to be
// shown, a few times; a shown window that nothing gave the focus asks for it, a few times and until
// the window manager has settled, and one with the focus looks again until then; it never takes the
// focus from another window, nor comes out of where a window manager holds it.
ArrivalStep nextArrivalStep(const ArrivalView &view);

// Sees the main window onto the screen with the keyboard focus, whenever the window manager
// arrives. A window manager that is still starting loses the request to show a window, which
// then stays off the screen and is never activated, or passes by a window mapped meanwhile, which
// then can be neither moved nor closed; one that starts after the window is shown leaves no
// window with the focus. From the window's showing, and again whenever a window
// manager takes over the screen, the window looks at where it stands, at growing intervals,
// until it is shown with the focus or has nothing more to ask.
class WindowArrival : public QObject
{
    Q_OBJECT

public:
    // Without a window system to ask (other than X11) it does nothing.
    WindowArrival(QWidget &window, WindowSystem *windowSystem, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void look();

    QWidget &m_window;
    WindowSystem *m_windowSystem;
    QTimer m_nextLook;
    QElapsedTimer m_sinceStart;
    int m_focusRequests = 0;
    int m_showRequests = 0;
};
