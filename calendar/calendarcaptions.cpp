/*
 * Builds caption text from a calendar's shown month and year, with the month name chosen by
 * language offset.
 */
#include "calendarcaptions.h"

#include "monthnames.h"

QString monthCaptionText(const CalendarModel &calendar, std::uint8_t languageOffset)
{
    return monthCaption(calendar.Month() + languageOffset);
}

QString yearCaptionText(const CalendarModel &calendar)
{
    return QString::number(calendar.Year());
}
