/*
 * Checks MersenneDiceSource through rollDice and through direct draws. A long run of craps games
 * must be won at the game's known rate, with every die face about equally common. Reseeding with a
 * value must replay that value's sequence, and seeding from a time of day must tell apart times
 * one millisecond apart. Each test builds its own sources, so no state passes between them.
 */
#include "dice/crapsroll.h"
#include "dice/mersennedicesource.h"

#include <QTest>

#include <array>
#include <cmath>

namespace {
// Five standard deviations of a share counted in a sample: a fair generator strays that far
// about once in two million seeds, while a bias of a few tenths of a percent is caught.
double tolerance(double probability, double sampleSize)
{
    return 5.0 * std::sqrt(probability * (1.0 - probability) / sampleSize);
}
} // namespace

class TestMersenneDiceSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gamesAreWonAsOftenAsCrapsAllows();
    void theSameSeedReplaysTheSameDice();
    void seedsFromTheTimeOfDay();
};

void TestMersenneDiceSource::gamesAreWonAsOftenAsCrapsAllows()
{
    MersenneDiceSource dice(20240229u);
    // The loop below only reads RollCount, and a return to zero marks the end of a game.
    CrapsState state {0, 0, 0, 100};
    constexpr int Games = 200000;
    int gamesWon = 0;
    std::array<long, 7> faceCounts {};
    long rolls = 0;

    // The counter advances only when a game ends, so Games counts whole games however many rolls
    // each one takes.
    for (int game = 0; game < Games;) {
        const CrapsRoll roll = rollDice(state, dice);
        QVERIFY(roll.die1 >= 1 && roll.die1 <= 6);
        QVERIFY(roll.die2 >= 1 && roll.die2 <= 6);
        // Faces index the array directly, so slot 0 is never counted and the array needs seven
        // slots.
        ++faceCounts[static_cast<std::size_t>(roll.die1)];
        ++faceCounts[static_cast<std::size_t>(roll.die2)];
        ++rolls;
        if (state.RollCount == 0) {
            ++game;
            if (roll.resultLine.starts_with("You Win")) {
                ++gamesWon;
            }
        }
    }

    // 244/495 is the chance of winning a pass-line game of craps, about 0.4929.
    const double winChance = 244.0 / 495.0;
    const double wonShare = static_cast<double>(gamesWon) / Games;
    QVERIFY2(std::abs(wonShare - winChance) < tolerance(winChance, Games),
        qPrintable(QStringLiteral("won %1 of the games").arg(wonShare)));

    // Every roll draws two dice, so the face sample is twice the number of rolls.
    const double draws = 2.0 * static_cast<double>(rolls);
    for (std::size_t face = 1; face <= 6; ++face) {
        const double share = static_cast<double>(faceCounts[face]) / draws;
        QVERIFY2(std::abs(share - 1.0 / 6.0) < tolerance(1.0 / 6.0, draws),
            qPrintable(QStringLiteral("face %1 fell in %2 of the draws").arg(face).arg(share)));
    }
}

void TestMersenneDiceSource::theSameSeedReplaysTheSameDice()
{
    MersenneDiceSource first(7u);
    MersenneDiceSource second(99u);
    for (int draw = 0; draw < 5; ++draw) {
        // Drawing from the second source before reseeding shows that seed() resets the whole
        // state, not only a generator that has not been used.
        second.nextValue();
    }
    second.seed(7u);
    for (int draw = 0; draw < 100; ++draw) {
        QCOMPARE(second.nextValue(), first.nextValue());
    }
}

void TestMersenneDiceSource::seedsFromTheTimeOfDay()
{
    MersenneDiceSource morning;
    MersenneDiceSource sameMoment;
    MersenneDiceSource otherMoment;
    morning.seedFromTimeOfDay(QTime(9, 30, 15, 250));
    sameMoment.seedFromTimeOfDay(QTime(9, 30, 15, 250));
    // One millisecond later, so the seed must depend on the milliseconds.
    otherMoment.seedFromTimeOfDay(QTime(9, 30, 15, 251));

    std::array<int, 20> morningDraws {};
    std::array<int, 20> sameDraws {};
    std::array<int, 20> otherDraws {};
    for (std::size_t draw = 0; draw < morningDraws.size(); ++draw) {
        morningDraws[draw] = morning.nextValue();
        sameDraws[draw] = sameMoment.nextValue();
        otherDraws[draw] = otherMoment.nextValue();
    }
    QVERIFY(sameDraws == morningDraws);
    QVERIFY(otherDraws != morningDraws);
}

QTEST_GUILESS_MAIN(TestMersenneDiceSource)
#include "tst_mersennedicesource.moc"
