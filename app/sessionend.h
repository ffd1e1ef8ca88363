#pragma once

#include "terminationsignals.h"

#include <QObject>

class TForm1;

// The ends that the desktop gives the program: a logout (the session manager asks it to save
// its data), the window system quitting it, or SIGTERM, SIGINT or SIGHUP. Each saves the main
// window's settings once and lets the program end, whether or not the save worked: a failure goes
// to standard error, and no failing save keeps the desktop waiting.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(TForm1 &form, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    TerminationSignals m_signals;
};
