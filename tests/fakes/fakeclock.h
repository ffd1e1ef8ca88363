#pragma once

#include "platform/clock.h"

#include <functional>

// A clock that shows what the test sets.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2024, 6, 15), QTime(14, 5, 9)))
        : m_now(now)
    {
    }
    QDateTime now() const override
    {
        if (onRead)
            onRead();
        return m_now;
    }
    void set(QDateTime now) { m_now = now; }

    // Called at every reading, so a test sees what was done before the clock was asked.
    std::function<void()> onRead;

private:
    QDateTime m_now;
};
