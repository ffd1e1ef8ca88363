#pragma once

#include "calendarmodel.h"

#include <QString>

#include <cstdint>

// The month caption: the shown month's name in the language at languageOffset; empty when an
// edited settings file pushed the entry past the table.
QString monthCaptionText(const CalendarModel &calendar, std::uint8_t languageOffset);
// The year caption: the shown year in decimal.
QString yearCaptionText(const CalendarModel &calendar);
