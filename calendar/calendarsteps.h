#pragma once

#include "calendarmodel.h"
#include "startdate.h"

#include <cstdint>

// The steps of the calendar's buttons. Each writes the shown date one element at a time in a
// fixed order, which decides where a step lands at the end of a month. A write that fails
// throws KestraError and ends the step there, the writes before it kept; the caller refreshes
// its captions only after a step that returned.

// Next month, 28 as the highest day on the way; the start day when the start month is reached.
void NextMonth(CalendarModel &calendar, const StartDate &start);
// Previous month. The start day is written while the old month is still shown, so it is kept
// only when the old month has that day.
void previousMonth(CalendarModel &calendar, const StartDate &start);
// Same month of the next year, with no limit on the day: 29 February into a year without it
// throws.
void nextYear(CalendarModel &calendar, const StartDate &start);
// Same month of the previous year, by the rules of the next year: the keyboard's way back.
void previousYear(CalendarModel &calendar, const StartDate &start);
// Day, then month, then year of the start date. The date part of Reset; the game's part is
// the caller's.
void resetToStartDate(CalendarModel &calendar, const StartDate &start);
// The first column's weekday: Sunday, Monday ... Saturday, then Sunday again.
void nextStartOfWeek(CalendarModel &calendar);

// The offset of the month-name language: up English, Spanish, German, French, Italian and
// down again, without wrapping round.
std::uint8_t nextLanguage(std::uint8_t languageOffset);
std::uint8_t previousLanguage(std::uint8_t languageOffset);
