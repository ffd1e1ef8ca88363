#pragma once

#include "platform/windowsystem.h"

#include <QObject>

class TForm1;
class TerminationRequests;

// The ends that the desktop gives the program: a logout (the session manager asks it to save
// its data, then to quit), the window system quitting it, or a request to end such as SIGTERM,
// SIGINT or SIGHUP. Each saves the main window's settings once and lets the program end, whether
// or not the save worked: a failure goes to standard error, and no failing save keeps the desktop
// waiting. The session manager's request to save is not an end: it also comes at a checkpoint and
// before a logout that may be cancelled, so the program saves and goes on as it was.
//
// Another program destroying the window (xdotool windowclose does) ends the program as a request
// to end does: the toolkit would go on without a window.
//
// The display going away (the X server or the Wayland compositor ending, as at a logout without a
// session manager) is the toolkit's to handle: it says so on standard error and ends the program.
// Just before, the settings are saved as the session manager's request to save does.
//
// Until the window has applied the settings, a request to end ends the program at once, writing
// nothing: it holds nothing of the user's, and the file still holds what the user had.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    // The window system, where there is one to ask, says when the window is destroyed.
    SessionEnd(TForm1 &form, TerminationRequests &requests, WindowSystem *windowSystem = nullptr,
        QObject *parent = nullptr);
    ~SessionEnd() override;

    // What the session manager's request to save does.
    void commitData();
    // Once the toolkit has said that the display went away: saves as commitData() does, once.
    void displayLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowDestroyed(WindowSystem::WindowId window);

    TForm1 &m_form;
    TerminationRequests &m_requests;
    bool m_displayLost = false;
};
