/*
 * Moves the date of a CalendarModel for the calendar's month, year, reset and weekday buttons, and
 * steps the month-name language offset. The month and year steps share isStartMonth, which brings
 * back the StartDate's day whenever the target month is the start month. NextMonth and
 * previousMonth first cut the day to 28, so their month write cannot fail on a day the new month
 * lacks.
 */
#include "calendarsteps.h"

namespace {
// 28 exists in every month of every year, so with the day at most 28 neither setMonth nor setYear
// can reject the shown day.
constexpr std::int16_t HighestDayOfEveryMonth = 28;
constexpr std::uint8_t LanguageStep = 12;
constexpr std::uint8_t LastLanguageOffset = 48;

void limitDayToEveryMonth(CalendarModel &calendar)
{
    if (calendar.Day() > HighestDayOfEveryMonth) {
        calendar.setDay(HighestDayOfEveryMonth);
    }
}

bool isStartMonth(const StartDate &start, int year, int month)
{
    return year == start.TodayYear && month == start.TodayMonth;
}
} // namespace

void NextMonth(CalendarModel &calendar, const StartDate &start)
{
    const int month = calendar.Month();
    const int year = calendar.Year();
    // From December the month wraps to 1 and the year goes up: 28 December 2023 becomes 28 January
    // 2023 after the month write, then 28 January 2024.
    const int targetMonth = month < 12 ? month + 1 : 1;
    const int targetYear = month < 12 ? year : year + 1;

    limitDayToEveryMonth(calendar);
    calendar.setMonth(static_cast<std::int16_t>(targetMonth));
    calendar.setYear(static_cast<std::int16_t>(targetYear));
    if (isStartMonth(start, targetYear, targetMonth)) {
        calendar.setDay(start.TodayDay);
    }
}

void previousMonth(CalendarModel &calendar, const StartDate &start)
{
    const int month = calendar.Month();
    const int year = calendar.Year();
    const int targetMonth = month == 1 ? 12 : month - 1;
    const int targetYear = month == 1 ? year - 1 : year;

    limitDayToEveryMonth(calendar);
    if (isStartMonth(start, targetYear, targetMonth)) {
        calendar.setDay(start.TodayDay);
    }
    calendar.setMonth(static_cast<std::int16_t>(targetMonth));
    calendar.setYear(static_cast<std::int16_t>(targetYear));
}

namespace {
void stepYear(CalendarModel &calendar, const StartDate &start, int step)
{
    const int targetYear = calendar.Year() + step;
    if (isStartMonth(start, targetYear, calendar.Month())) {
        calendar.setDay(start.TodayDay);
    }
    calendar.setYear(static_cast<std::int16_t>(targetYear));
}
} // namespace

void nextYear(CalendarModel &calendar, const StartDate &start)
{
    stepYear(calendar, start, 1);
}

void previousYear(CalendarModel &calendar, const StartDate &start)
{
    stepYear(calendar, start, -1);
}

void resetToStartDate(CalendarModel &calendar, const StartDate &start)
{
    calendar.setDay(start.TodayDay);
    calendar.setMonth(start.TodayMonth);
    calendar.setYear(start.TodayYear);
}

void nextStartOfWeek(CalendarModel &calendar)
{
    calendar.setStartOfWeek(calendar.StartOfWeek() == 6 ? 0 : calendar.StartOfWeek() + 1);
}

// Offsets step by 12 from 0, so 48 is the last language and stays where it is: 36 gives 48, and 48
// gives 48.
std::uint8_t nextLanguage(std::uint8_t languageOffset)
{
    return languageOffset < LastLanguageOffset
        ? static_cast<std::uint8_t>(languageOffset + LanguageStep)
        : languageOffset;
}

std::uint8_t previousLanguage(std::uint8_t languageOffset)
{
    return languageOffset >= LanguageStep ? static_cast<std::uint8_t>(languageOffset - LanguageStep)
                                          : languageOffset;
}
