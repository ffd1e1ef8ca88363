#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The date that the calendar grid shows and the weekday of its first column.
// Each element is written on its own, and a write that makes no sense for the shown date is
// ignored, as a calendar grid does; the month and year steps rely on both.
class CalendarModel
{
public:
    // The error of a date that the calendar cannot show.
    static constexpr std::string_view InvalidDateMessage = "Invalid argument to date encode";

    // Throws KestraError(InvalidDateMessage) when the date is not a valid date of the years 1 to
    // 9999.
    CalendarModel(int year, int month, int day);
    // The calendar on the date, or, for a date before the year 1 or after the year 9999, on the
    // nearest date it can show: 1 January 1 or 31 December 9999.
    static CalendarModel nearestTo(int year, int month, int day);
    // Whether the date is a valid date of the years 1 to 9999.
    static bool canShow(int year, int month, int day);

    std::int16_t Year() const { return m_year; }
    std::int16_t Month() const { return m_month; }
    std::int16_t Day() const { return m_day; }
    // 0 Sunday, 1 Monday ... 6 Saturday.
    int StartOfWeek() const { return m_startOfWeek; }

    // Ignored for a value of 0 or less and for the shown year; throws
    // KestraError(InvalidDateMessage) when the shown month and day do not exist in that year or
    // the year is above 9999, the shown date then staying.
    void setYear(std::int16_t value);
    // Ignored for a value of 0 or less, above 12 or equal to the shown month; throws like
    // setYear when the shown day does not exist in that month.
    void setMonth(std::int16_t value);
    // Ignored for a value of 0 or less, above the length of the shown month or equal to the
    // shown day.
    void setDay(std::int16_t value);
    // Values outside 0..6 are no weekday and are ignored.
    void setStartOfWeek(int value);

    // Called after each write that changed the date or the first weekday, so the grid redraws.
    void setChangeCallback(std::function<void()> callback);

private:
    void showDate(int year, int month, int day);
    void changed();

    std::int16_t m_year = 1;
    std::int16_t m_month = 1;
    std::int16_t m_day = 1;
    int m_startOfWeek = 0;
    std::function<void()> m_changeCallback;
};
