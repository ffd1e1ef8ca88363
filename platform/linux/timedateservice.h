#pragma once

#include "platform/clockwriteoutcome.h"

#include <QDBusConnection>

#include <chrono>

class QDBusError;

// The system's time service (org.freedesktop.timedate1 on the system bus), which sets the clock
// for a process that may not, once polkit has the administrator's permission.
class TimeDateService
{
public:
    // Long enough to type the administrator's password, short enough not to hang for good on a
    // service that never answers.
    static constexpr std::chrono::milliseconds DefaultReplyTimeout {120'000};

    explicit TimeDateService(
        QDBusConnection bus, std::chrono::milliseconds replyTimeout = DefaultReplyTimeout);

    // Sets the clock to the moment. Polkit may ask for the administrator's password: the call
    // waits for the answer, handling every event meanwhile, and the user may stop waiting
    // (ClockWait::stop), which reads as no answer. The moment itself is asked for, never a
    // distance from the time of the request: the clock then shows what the user chose, however
    // long the password took.
    ClockWriteOutcome setClock(std::chrono::sys_time<std::chrono::microseconds> moment) const;

    // What an error answer of the service (or of the bus on its behalf) means for the clock.
    static ClockWriteOutcome outcomeOf(const QDBusError &error);

private:
    QDBusConnection m_bus;
    std::chrono::milliseconds m_replyTimeout;
};
