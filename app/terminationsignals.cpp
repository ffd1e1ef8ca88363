/*
 * Turns termination signals into Qt signals through a pipe. The constructor opens a non-blocking
 * pipe, gives its write end to the handler and installs the handler for all three signals, keeping
 * their previous actions. A notifier on the read end runs readPipe from the event loop, and
 * readPipe emits received once per byte. The destructor puts the previous actions back before
 * closing the pipe.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t pipeInput = -1;

void writeToPipe(int signalNumber)
{
    // The handler can interrupt any code and write may set errno, so errno is put back as it was.
    const int savedError = errno;
    const auto number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeInput, &number, 1);
    errno = savedError;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeInput = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    delete m_notifier;
    for (int i = 0; i < 3; ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
    pipeInput = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::readPipe()
{
    unsigned char number = 0;
    // The pipe is non-blocking, so the loop drains every queued number and stops on EAGAIN instead
    // of waiting, and several signals that arrive before one wakeup each emit.
    while (::read(m_pipe[0], &number, 1) == 1)
        Q_EMIT received(number);
}
