#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as a Qt signal, for as long as the object lives. The signal handler
// only writes the signal's number to a pipe, which the event loop reads. Each handler serves
// once: a second signal of the same kind ends the program at once, as without a handler, so a
// program stuck on its way out can still be stopped.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[3] {};
};
