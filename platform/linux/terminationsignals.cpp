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
    const int savedError = errno;
    const auto number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeInput, &number, 1);
    errno = savedError;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : TerminationRequests(parent)
{
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals()
{
    if (m_pipe[0] < 0)
        return;
    // After a request the program is on its way out: a later signal neither cuts that short nor
    // changes how it ends.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    for (int i = 0; i < 3; ++i) {
        if (m_installed[i])
            sigaction(Signals[i], m_receivedAny ? &ignore : &m_previous[i], nullptr);
    }
    if (m_listening)
        pipeInput = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void TerminationSignals::listen()
{
    // Without its pipe the object cannot hear a signal: the default, ending at once, stays.
    if (m_listening || m_pipe[1] < 0)
        return;
    m_listening = true;
    pipeInput = m_pipe[1];

    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    // The handler does not interrupt itself for another of the three.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : Signals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        // Under nohup the hang-up is ignored on purpose. SIGINT is not kept ignored: a shell
        // ignores it for every command it starts in the background.
        struct sigaction current = {};
        sigaction(Signals[i], nullptr, &current);
        if (Signals[i] == SIGHUP && current.sa_handler == SIG_IGN)
            continue;
        m_installed[i] = sigaction(Signals[i], &action, &m_previous[i]) == 0;
    }
}

void TerminationSignals::readPipe()
{
    unsigned char number = 0;
    while (::read(m_pipe[0], &number, 1) == 1) {
        m_receivedAny = true;
        Q_EMIT received(number);
    }
}
