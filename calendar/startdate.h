#pragma once

#include "calendarmodel.h"

#include <cstdint>

// The date the calendar showed when the main window was first activated; the month and year
// steps return to its day whenever they reach its month, and Reset returns to it.
struct StartDate
{
    std::int16_t TodayYear = 0;
    std::int16_t TodayMonth = 0;
    std::int16_t TodayDay = 0;

    static StartDate fromCalendar(const CalendarModel &calendar)
    {
        return {calendar.Year(), calendar.Month(), calendar.Day()};
    }
};
