/*
 * Drives rollDice one roll at a time with dice from ScriptedDiceSource and checks the text lines
 * it returns and the game state it leaves. Each test starts from freshGame and sometimes changes
 * fields of the state between rolls. It feeds the faces in the order the two dice are drawn, first
 * die first. The cases cover every come-out and point-phase outcome, the roll counter, which bet
 * moves the bankroll, a point kept across a bankroll change, and a 16-bit bankroll that can go
 * negative or wrap around.
 */
#include "dice/crapsroll.h"
#include "scripteddicesource.h"

#include <QTest>

namespace {
// A new game at the starting bankroll and bet, which the rows show as a total of 500 and a bet of
// $100.
CrapsState freshGame()
{
    return {0, 0, StartBankroll, StartBetAmount};
}

// Converts a roll's std::string lines so they can be compared with the QString columns.
QString text(const std::string &line)
{
    return QString::fromStdString(line);
}
} // namespace

class TestCrapsRoll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playsOneRoll_data();
    void playsOneRoll();
    void drawsTheFirstDieFirst();
    void countsTheRollsOfThePointPhase();
    void theBetInForceAtTheDecidingRollMovesTheBankroll();
    void thePointSurvivesABankrollReset();
    void sixLossesShowANegativeBankroll();
    void theBankrollWrapsAsASixteenBitNumber();
};

void TestCrapsRoll::playsOneRoll_data()
{
    QTest::addColumn<int>("rollCountBefore");
    QTest::addColumn<int>("pointBefore");
    QTest::addColumn<int>("die1");
    QTest::addColumn<int>("die2");
    QTest::addColumn<QString>("betLine");
    QTest::addColumn<QString>("resultLine");
    QTest::addColumn<QString>("callLine");
    QTest::addColumn<int>("rollCountAfter");
    QTest::addColumn<int>("pointAfter");

    // A bankroll of 500 and a bet of 100 before each roll; the point phase plays the point 6.
    QTest::newRow("come-out 1 and 1") << 0 << 0 << 1 << 1 << "2 Bet $100"
                                      << "You Lose Total 400"
                                      << " Hard 2" << 0 << 2;
    // On the come-out, 2, 3 and 12 lose and 7 and 11 win, each moving the bankroll by the bet; the
    // point afterwards still holds the come-out total, as 3 here shows.
    QTest::newRow("come-out 1 and 2") << 0 << 0 << 1 << 2 << "3 Bet $100"
                                      << "You Lose Total 400"
                                      << "  " << 0 << 3;
    QTest::newRow("come-out 6 and 6") << 0 << 0 << 6 << 6 << "12 Bet $100"
                                      << "You Lose Total 400"
                                      << " Hard 12" << 0 << 12;
    QTest::newRow("come-out 3 and 4") << 0 << 0 << 3 << 4 << "7 Bet $100"
                                      << "You Win Total 600"
                                      << "  " << 0 << 7;
    QTest::newRow("come-out 5 and 6") << 0 << 0 << 5 << 6 << "11 Bet $100"
                                      << "You Win Total 600"
                                      << " Yo 11!" << 0 << 11;
    // Any other come-out total starts the point phase: the count goes to 1 and the total becomes
    // the point. Calls depend on the faces, not only the total: 3 and 3 calls Hard 6, but 1 and 5
    // calls nothing.
    QTest::newRow("come-out 2 and 2") << 0 << 0 << 2 << 2 << "4 Bet $100"
                                      << "Roll Again Total 500"
                                      << " Little Joe Hard 4" << 1 << 4;
    QTest::newRow("come-out 3 and 3") << 0 << 0 << 3 << 3 << "6 Bet $100"
                                      << "Roll Again Total 500"
                                      << " Hard 6" << 1 << 6;
    QTest::newRow("come-out 1 and 5") << 0 << 0 << 1 << 5 << "6 Bet $100"
                                      << "Roll Again Total 500"
                                      << "  " << 1 << 6;
    // In the point phase, a total other than the point or 7 rolls again, writes "again" in lower
    // case unlike the come-out line, and numbers the roll one above the count before it.
    QTest::newRow("point 2 and 3, first roll after the come-out")
        << 1 << 6 << 2 << 3 << "5 Bet $100"
        << "Roll again Point is 6 Total 500"
        << " Roll Number 2" << 2 << 6;
    // Making the point wins and a 7 loses; both end the phase with the count back at 0 and the
    // point left as it was.
    QTest::newRow("point 3 and 3") << 1 << 6 << 3 << 3 << "6 Bet $100"
                                   << "You Win Total 600"
                                   << "  " << 0 << 6;
    QTest::newRow("point 3 and 4") << 1 << 6 << 3 << 4 << "7 Bet $100"
                                   << "You Lose Total 400"
                                   << "  " << 0 << 6;
    // The come-out calls are not made in the point phase, and 11 there neither wins nor is called.
    QTest::newRow("point 2 and 2 calls no Little Joe") << 1 << 6 << 2 << 2 << "4 Bet $100"
                                                       << "Roll again Point is 6 Total 500"
                                                       << " Roll Number 2" << 2 << 6;
    QTest::newRow("point 5 and 6 calls no eleven") << 3 << 6 << 5 << 6 << "11 Bet $100"
                                                   << "Roll again Point is 6 Total 500"
                                                   << " Roll Number 4" << 4 << 6;
}

void TestCrapsRoll::playsOneRoll()
{
    QFETCH(int, rollCountBefore);
    QFETCH(int, pointBefore);
    QFETCH(int, die1);
    QFETCH(int, die2);
    QFETCH(QString, betLine);
    QFETCH(QString, resultLine);
    QFETCH(QString, callLine);
    QFETCH(int, rollCountAfter);
    QFETCH(int, pointAfter);

    CrapsState state = freshGame();
    state.RollCount = static_cast<std::int16_t>(rollCountBefore);
    state.PointTotal = static_cast<std::int16_t>(pointBefore);
    // Exactly two faces, so allRolled at the end shows that rollDice draws one per die and no
    // more.
    ScriptedDiceSource dice {die1, die2};

    const CrapsRoll roll = rollDice(state, dice);

    // The opening call line is two spaces in every row.
    QCOMPARE(text(roll.openingCallLine), QStringLiteral("  "));
    QCOMPARE(text(roll.betLine), betLine);
    QCOMPARE(roll.die1, die1);
    QCOMPARE(roll.die2, die2);
    QCOMPARE(text(roll.resultLine), resultLine);
    QCOMPARE(text(roll.callLine), callLine);
    QCOMPARE(state.RollCount, rollCountAfter);
    QCOMPARE(state.PointTotal, pointAfter);
    // A roll never changes the bet.
    QCOMPARE(state.BetAmount, 100);
    QVERIFY(dice.allRolled());
}

void TestCrapsRoll::drawsTheFirstDieFirst()
{
    CrapsState state = freshGame();
    // The faces differ, so a swapped draw order would show up as die1 reading 6.
    ScriptedDiceSource dice {1, 6};

    const CrapsRoll roll = rollDice(state, dice);

    QCOMPARE(roll.die1, 1);
    QCOMPARE(roll.die2, 6);
}

void TestCrapsRoll::countsTheRollsOfThePointPhase()
{
    CrapsState state = freshGame();
    // 4+4 sets the point 8; then 1+1, 2+3 and 5+6 are rolls 2 to 4 of the phase, none of them 8 or
    // 7; finally 6+2 makes the point.
    ScriptedDiceSource dice {4, 4, 1, 1, 2, 3, 5, 6, 6, 2};

    QCOMPARE(text(rollDice(state, dice).resultLine), QStringLiteral("Roll Again Total 500"));
    QCOMPARE(text(rollDice(state, dice).callLine), QStringLiteral(" Roll Number 2"));
    QCOMPARE(text(rollDice(state, dice).callLine), QStringLiteral(" Roll Number 3"));
    QCOMPARE(text(rollDice(state, dice).callLine), QStringLiteral(" Roll Number 4"));
    const CrapsRoll decided = rollDice(state, dice);
    QCOMPARE(text(decided.resultLine), QStringLiteral("You Win Total 600"));
    QCOMPARE(text(decided.callLine), QStringLiteral("  "));
    QCOMPARE(state.RollCount, 0);
}

void TestCrapsRoll::theBetInForceAtTheDecidingRollMovesTheBankroll()
{
    CrapsState state = freshGame();
    ScriptedDiceSource dice {1, 5, 2, 3, 3, 3};
    rollDice(state, dice);

    // The come-out 1+5 set point 6 at a bet of 100; the bet drops to 25 before the point-phase
    // rolls.
    state.BetAmount = 25;
    QCOMPARE(text(rollDice(state, dice).betLine), QStringLiteral("5 Bet $25"));
    const CrapsRoll decided = rollDice(state, dice);

    QCOMPARE(text(decided.betLine), QStringLiteral("6 Bet $25"));
    // The win pays the 25 in force at the deciding roll, not the 100 of the come-out: 500 + 25 =
    // 525.
    QCOMPARE(text(decided.resultLine), QStringLiteral("You Win Total 525"));
    QCOMPARE(state.Bankroll, 525);
}

void TestCrapsRoll::thePointSurvivesABankrollReset()
{
    CrapsState state = freshGame();
    // 1+1 loses the come-out, 500 - 100 = 400; then 4+5 sets the point 9 without moving the
    // bankroll.
    ScriptedDiceSource dice {1, 1, 4, 5, 2, 3, 6, 3};
    rollDice(state, dice);
    rollDice(state, dice);
    QCOMPARE(state.Bankroll, 400);
    QCOMPARE(state.PointTotal, 9);

    // Only the bankroll is reset; the point and roll count stay, so the next rolls continue the
    // point phase.
    state.Bankroll = StartBankroll;

    QCOMPARE(
        text(rollDice(state, dice).resultLine), QStringLiteral("Roll again Point is 9 Total 500"));
    // 6+3 makes the point 9: 500 + 100 = 600.
    const CrapsRoll decided = rollDice(state, dice);
    QCOMPARE(text(decided.resultLine), QStringLiteral("You Win Total 600"));
    QCOMPARE(state.RollCount, 0);
}

void TestCrapsRoll::sixLossesShowANegativeBankroll()
{
    CrapsState state = freshGame();
    // Six come-out totals of 3 from 1+2 lose 100 each, 500 - 600 = -100; then 3+4 wins back to 0.
    ScriptedDiceSource dice {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 3, 4};
    CrapsRoll roll;
    for (int game = 0; game < 6; ++game) {
        roll = rollDice(state, dice);
    }
    QCOMPARE(text(roll.resultLine), QStringLiteral("You Lose Total -100"));
    QCOMPARE(state.Bankroll, -100);

    QCOMPARE(text(rollDice(state, dice).resultLine), QStringLiteral("You Win Total 0"));
}

void TestCrapsRoll::theBankrollWrapsAsASixteenBitNumber()
{
    CrapsState state = freshGame();
    // 32700 + 100 = 32800 does not fit a signed 16-bit number and wraps to 32800 - 65536 = -32736;
    // the loss that follows wraps back: -32736 - 100 + 65536 = 32700.
    state.Bankroll = 32700;
    ScriptedDiceSource dice {3, 4, 1, 2};

    QCOMPARE(text(rollDice(state, dice).resultLine), QStringLiteral("You Win Total -32736"));
    QCOMPARE(text(rollDice(state, dice).resultLine), QStringLiteral("You Lose Total 32700"));
}

QTEST_GUILESS_MAIN(TestCrapsRoll)
#include "tst_crapsroll.moc"
