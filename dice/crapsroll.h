#pragma once

#include "crapsstate.h"
#include "dicerandomsource.h"

#include <string>

// What one roll writes on the form, in the order the form writes it.
struct CrapsRoll
{
    std::string openingCallLine; // Label10, blanked before the dice fall
    std::string betLine; // Label8
    int die1 = 1; // MhDice1.Value
    int die2 = 1; // MhDice2.Value
    std::string resultLine; // Label9
    std::string callLine; // Label10 again
};

// One click on Roll: draws the first die then the second, plays the roll by the come-out and
// point rules and moves the bankroll by the bet in force. The bankroll wraps round as a
// 16-bit number beyond -32768 and 32767.
CrapsRoll rollDice(CrapsState &state, DiceRandomSource &dice);
