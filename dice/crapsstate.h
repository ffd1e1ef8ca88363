#pragma once

#include <cstdint>

// The game's part of the main window's state.
struct CrapsState
{
    // Rolls of the current game: 0 before a come-out roll, 1 after one that set a point, then
    // 2, 3 ... in the point phase.
    std::int16_t RollCount = 0;
    // The latest come-out sum; the point while a point is played.
    std::int16_t PointTotal = 0;
    // May fall below zero; moved by the bet in force when a game is decided.
    std::int16_t Bankroll = 0;
    std::int16_t BetAmount = 0;
};

// At activation and after Reset.
constexpr std::int16_t StartBankroll = 500;
// At activation, matching the checked "Mb" radio button.
constexpr std::int16_t StartBetAmount = 100;
