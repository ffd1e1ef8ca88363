/*
 * Plays one click of Roll: rollDice draws two dice, counts the roll, and hands the sum to
 * playComeOut on a game's first roll or to playPoint afterwards. Both write the result and call
 * lines. A decided game goes through winGame or loseGame, which reset RollCount to 0 and move
 * Bankroll by BetAmount. A come-out of 4, 5, 6, 8, 9 or 10 leaves RollCount at 1, so the next roll
 * plays that point.
 */
#include "crapsroll.h"

#include "platform/numbertext.h"

namespace {
const std::string BlankCallLine = "  ";
const std::string YouLose = "You Lose";
const std::string YouWin = "You Win";

// Conversion to a narrower signed type wraps round since C++20.
std::int16_t asInt16(int value)
{
    return static_cast<std::int16_t>(value);
}

void loseGame(CrapsState &state)
{
    state.RollCount = 0;
    state.Bankroll = asInt16(state.Bankroll - state.BetAmount);
}

void winGame(CrapsState &state)
{
    state.RollCount = 0;
    // Wrap example: a bankroll of 32700 winning a bet of 100 gives 32800, stored as -32736.
    state.Bankroll = asInt16(state.Bankroll + state.BetAmount);
}

std::string resultLine(const std::string &outcome, const CrapsState &state)
{
    return outcome + " Total " + integerText(state.Bankroll);
}

void playComeOut(CrapsState &state, CrapsRoll &roll, int sum)
{
    state.PointTotal = asInt16(sum);
    std::string outcome = "Roll Again";
    if (sum == 2 || sum == 3 || sum == 12) {
        outcome = YouLose;
        loseGame(state);
    } else if (sum == 7 || sum == 11) {
        outcome = YouWin;
        winGame(state);
    }
    roll.resultLine = resultLine(outcome, state);

    // Later checks override earlier ones, so 2 and 2 call " Little Joe Hard 4" rather than " Hard
    // 4"; an 11 is never doubles.
    const bool doubles = roll.die1 == roll.die2;
    if (doubles) {
        roll.callLine = " Hard " + integerText(sum);
    }
    if (sum == 11) {
        roll.callLine = " Yo 11!";
    }
    if (doubles && sum == 4) {
        roll.callLine = " Little Joe Hard " + integerText(sum);
    }
}

void playPoint(CrapsState &state, CrapsRoll &roll, int sum)
{
    std::string outcome = "Roll again Point is " + integerText(state.PointTotal);
    if (sum == 7) {
        outcome = YouLose;
        loseGame(state);
    }
    if (sum == state.PointTotal) {
        outcome = YouWin;
        winGame(state);
    }
    roll.resultLine = resultLine(outcome, state);

    // A deciding roll keeps the blank call line; otherwise RollCount numbers the point-phase roll,
    // starting at 2.
    if (sum != 7 && sum != state.PointTotal) {
        roll.callLine = " Roll Number " + integerText(state.RollCount);
    }
}
} // namespace

CrapsRoll rollDice(CrapsState &state, DiceRandomSource &dice)
{
    CrapsRoll roll;
    roll.openingCallLine = BlankCallLine;
    roll.callLine = BlankCallLine;
    roll.die1 = dice.nextValue() + 1;
    roll.die2 = dice.nextValue() + 1;
    const int sum = roll.die1 + roll.die2;
    roll.betLine = integerText(sum) + " Bet $" + integerText(state.BetAmount);

    state.RollCount = asInt16(state.RollCount + 1);
    if (state.RollCount == 1) {
        playComeOut(state, roll, sum);
    } else if (state.RollCount > 1) {
        playPoint(state, roll, sum);
    }
    return roll;
}
