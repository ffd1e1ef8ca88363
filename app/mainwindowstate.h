#pragma once

#include "calendar/startdate.h"
#include "dice/crapsstate.h"

#include <cstdint>

// The variables the panels of the main window share. All are zero until the window's
// activation gives them their start values.
struct MainWindowState
{
    std::uint8_t CurrentDrive = 0; // 1 = A ... 26 = Z
    std::uint8_t LanguageOffset = 0; // 0, 12, 24, 36 or 48 into MonthNames
    std::uint8_t SpaceUnit = 0; // 0 bytes, 1 kilobytes, 2 megabytes
    StartDate start; // TodayYear, TodayMonth, TodayDay
    CrapsState game; // RollCount, PointTotal, Bankroll, BetAmount
};
