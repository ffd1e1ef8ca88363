#pragma once

#include <QObject>

// What the window system says of the program's top-level window, and what the window may ask of
// it again. A window manager that starts at the same moment as the program can lose the request
// to show the window, or leave no window with the keyboard focus; another program can destroy
// the window.
class WindowSystem : public QObject
{
    Q_OBJECT

public:
    // The window system's name for a window (the toolkit's WId).
    using WindowId = quintptr;

    enum class Showing {
        // On the screen.
        Shown,
        // Taken by a window manager that keeps it off the screen: minimised, or on another
        // desktop.
        Held,
        // Taken by no window manager: the request to show it was lost, or it went onto the
        // screen while the window manager was starting and the window manager passed it by (it
        // can then be neither moved nor closed).
        Unclaimed,
    };

    using QObject::QObject;

    virtual Showing showing(WindowId window) const = 0;
    // Asks again that the window be shown, by the window manager where one runs.
    virtual void showAgain(WindowId window) = 0;
    // Whether the window manager says that another window has the keyboard focus.
    virtual bool anotherWindowActive(WindowId window) const = 0;

Q_SIGNALS:
    // A window manager has taken over the screen.
    void windowManagerStarted();
    // Another program destroyed the window, which the toolkit does not notice.
    void windowDestroyed(WindowSystem::WindowId window);
};
