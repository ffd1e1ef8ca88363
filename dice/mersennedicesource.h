#pragma once

#include "dicerandomsource.h"

#include <QTime>

#include <cstdint>
#include <random>

// The dice of the real game: a Mersenne Twister drawn evenly over the six values.
class MersenneDiceSource : public DiceRandomSource
{
public:
    explicit MersenneDiceSource(std::uint32_t seed = std::mt19937::default_seed);

    void seed(std::uint32_t value);
    // Once, when the main window is first activated, so each run plays other games.
    void seedFromTimeOfDay(const QTime &timeOfDay);

    int nextValue() override;

private:
    std::mt19937 m_engine;
    std::uniform_int_distribution<int> m_values {0, 5};
};
