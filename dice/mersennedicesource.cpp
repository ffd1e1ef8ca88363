/*
 * Dice come from a seeded Mersenne Twister through an even 0 to 5 distribution; reseeding also
 * resets the distribution, so draws follow the seed alone.
 */
#include "mersennedicesource.h"

MersenneDiceSource::MersenneDiceSource(std::uint32_t seed)
    : m_engine(seed)
{
}

void MersenneDiceSource::seed(std::uint32_t value)
{
    m_engine.seed(value);
    m_values.reset();
}

void MersenneDiceSource::seedFromTimeOfDay(const QTime &timeOfDay)
{
    seed(static_cast<std::uint32_t>(timeOfDay.msecsSinceStartOfDay()));
}

int MersenneDiceSource::nextValue()
{
    return m_values(m_engine);
}
