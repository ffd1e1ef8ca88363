#pragma once

// Where the dice get their values; the game takes it as a parameter so tests can script rolls.
class DiceRandomSource
{
public:
    virtual ~DiceRandomSource() = default;

    // 0 to 5, each equally likely.
    virtual int nextValue() = 0;
};
