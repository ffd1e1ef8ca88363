/*
 * Runs each wait as its own event loop and keeps the innermost running one in a shared pointer.
 * stop() quits that one, and exec() puts back the outer wait when its loop returns.
 */
#include "clockwait.h"

#include <QEventLoop>

struct ClockWait::Loop
{
    QEventLoop events;
    bool finished = false;
};

namespace {
ClockWait::Loop *running = nullptr;
} // namespace

ClockWait::ClockWait()
    : m_loop(new Loop)
{
}

ClockWait::~ClockWait()
{
    // Clears the shared pointer so that a later stop() or isWaiting() never reaches a deleted
    // loop.
    if (running == m_loop)
        running = nullptr;
    delete m_loop;
}

bool ClockWait::exec()
{
    // A finish() that came before exec() returns at once, without starting the loop.
    if (m_loop->finished)
        return true;
    Loop *outer = running;
    running = m_loop;
    m_loop->events.exec();
    running = outer;
    return m_loop->finished;
}

void ClockWait::finish()
{
    m_loop->finished = true;
    m_loop->events.quit();
}

bool ClockWait::isWaiting()
{
    return running != nullptr;
}

void ClockWait::stop()
{
    if (running)
        running->events.quit();
}
