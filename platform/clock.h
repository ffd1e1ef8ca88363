#pragma once

#include <QDateTime>

// The local date and time of day.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};
