#pragma once

#include "platform/terminationrequests.h"

#include <csignal>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as requests to end. Before listen() they keep the system's default,
// which ends the program at once. From listen() on, the handler only writes the signal's number to
// a pipe, which the event loop reads; it stays in place, so a second signal, such as the shell's
// forwarded hang-up after the terminal's own, cannot cut a save short. A hang-up that was ignored
// when the program started (nohup) stays ignored. The previous handlers come back with the
// object's end, unless a signal has come: the program is then ending, and later ones are ignored.
class TerminationSignals : public TerminationRequests
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    void listen() override;

private:
    void readPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    bool m_listening = false;
    bool m_receivedAny = false;
    bool m_installed[3] = {};
    struct sigaction m_previous[3] {};
};
