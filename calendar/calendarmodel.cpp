/*
 * Holds the shown date and the first day of the week, keeping the year within 1 to 9999 and the
 * date valid under std::chrono's Gregorian rules. Setters ignore values that are out of range or
 * unchanged, and report a real change through the callback. showDate checks every date and throws
 * KestraError before storing anything.
 */
#include "calendarmodel.h"

#include "platform/kestraerror.h"

#include <chrono>
#include <string>

namespace {
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

// Gregorian leap years, also for the years before the calendar was adopted.
int daysInMonth(int year, int month)
{
    // The last day of the month, for example 28 for February 1900 and 29 for February 2000.
    const std::chrono::year_month_day_last last {std::chrono::year {year},
        std::chrono::month_day_last {std::chrono::month {static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}
} // namespace

CalendarModel::CalendarModel(int year, int month, int day)
{
    showDate(year, month, day);
}

CalendarModel CalendarModel::nearestTo(int year, int month, int day)
{
    // Only the year is clamped; a bad month or day still throws from the constructor.
    if (year < FirstYear)
        return CalendarModel(FirstYear, 1, 1);
    if (year > LastYear)
        return CalendarModel(LastYear, 12, 31);
    return CalendarModel(year, month, day);
}

bool CalendarModel::canShow(int year, int month, int day)
{
    if (year < FirstYear || year > LastYear) {
        return false;
    }
    const std::chrono::year_month_day date {std::chrono::year {year},
        std::chrono::month {static_cast<unsigned>(month)},
        std::chrono::day {static_cast<unsigned>(day)}};
    return date.ok();
}

void CalendarModel::setYear(std::int16_t value)
{
    if (value <= 0 || value == m_year) {
        return;
    }
    // A day the new year lacks, such as 29 February moved into 2023, makes showDate throw and
    // leaves the date unchanged.
    showDate(value, m_month, m_day);
    changed();
}

void CalendarModel::setMonth(std::int16_t value)
{
    if (value <= 0 || value > 12 || value == m_month) {
        return;
    }
    // From 31 January, month 4 throws in the same way.
    showDate(m_year, value, m_day);
    changed();
}

void CalendarModel::setDay(std::int16_t value)
{
    // Checked against the shown month, so showDate cannot throw here.
    if (value <= 0 || value > daysInMonth(m_year, m_month) || value == m_day) {
        return;
    }
    showDate(m_year, m_month, value);
    changed();
}

void CalendarModel::setStartOfWeek(int value)
{
    if (value < 0 || value > 6 || value == m_startOfWeek) {
        return;
    }
    m_startOfWeek = value;
    changed();
}

void CalendarModel::setChangeCallback(std::function<void()> callback)
{
    m_changeCallback = std::move(callback);
}

void CalendarModel::showDate(int year, int month, int day)
{
    if (!canShow(year, month, day)) {
        throw KestraError(std::string(InvalidDateMessage));
    }
    m_year = static_cast<std::int16_t>(year);
    m_month = static_cast<std::int16_t>(month);
    m_day = static_cast<std::int16_t>(day);
}

void CalendarModel::changed()
{
    if (m_changeCallback) {
        m_changeCallback();
    }
}
