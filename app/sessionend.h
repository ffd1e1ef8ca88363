#pragma once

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
// Until the window has applied the settings, a request to end ends the program at once, writing
// nothing: it holds nothing of the user's, and the file still holds what the user had.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    SessionEnd(TForm1 &form, TerminationRequests &requests, QObject *parent = nullptr);

    // What the session manager's request to save does.
    void commitData();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    TerminationRequests &m_requests;
};
