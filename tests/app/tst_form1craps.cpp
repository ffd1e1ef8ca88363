#include "formfixture.h"

#include "controls/mhdice.h"

// The Roll button of the main window with dice that fall as the test says.
class TestForm1Craps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rollWritesTheLinesAndTheDice();
    void pointPhaseAndBetChange();
    void resetKeepsThePointStanding();
};

void TestForm1Craps::rollWritesTheLinesAndTheDice()
{
    FormFixture fixture;
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {2, 2});
    fixture.createAndActivate();
    QTest::mouseClick(fixture.control("Button1"), Qt::LeftButton);

    QCOMPARE(fixture.caption("Label8"), QStringLiteral("4 Bet $100"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Roll Again Total 500"));
    QCOMPARE(fixture.caption("Label10"), QStringLiteral(" Little Joe Hard 4"));
    QCOMPARE(fixture.control<MhDice>("MhDice1")->value(), 2);
    QCOMPARE(fixture.control<MhDice>("MhDice2")->value(), 2);
    // The labels size themselves to their text.
    auto *label = fixture.control<QLabel>("Label9");
    QVERIFY(label->width() >= label->sizeHint().width());
}

void TestForm1Craps::pointPhaseAndBetChange()
{
    FormFixture fixture;
    fixture.dice
        = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {1, 5, 2, 3, 3, 3});
    fixture.createAndActivate();
    QWidget *roll = fixture.control("Button1");
    QTest::mouseClick(roll, Qt::LeftButton);
    QTest::mouseClick(roll, Qt::LeftButton);
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Roll again Point is 6 Total 500"));
    QCOMPARE(fixture.caption("Label10"), QStringLiteral(" Roll Number 2"));

    // "Bytes" sets the bet to 25 in the middle of the point.
    QTest::mouseClick(fixture.control("RadioButton1"), Qt::LeftButton);
    QTest::mouseClick(roll, Qt::LeftButton);
    QCOMPARE(fixture.caption("Label8"), QStringLiteral("6 Bet $25"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("You Win Total 525"));
    QCOMPARE(fixture.caption("Label10"), QStringLiteral("  "));
}

// Reset gives a new bankroll but leaves the game where it is: the roll after it still plays
// the point.
void TestForm1Craps::resetKeepsThePointStanding()
{
    FormFixture fixture;
    fixture.dice = std::make_unique<ScriptedDiceSource>(std::initializer_list<int> {2, 4, 3, 3});
    fixture.createAndActivate();
    QWidget *roll = fixture.control("Button1");
    QTest::mouseClick(roll, Qt::LeftButton);
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("Roll Again Total 500"));

    QTest::mouseClick(fixture.control("SpeedButton3"), Qt::LeftButton);
    QCOMPARE(fixture.caption("Label9"), QStringLiteral(" "));
    QCOMPARE(fixture.form->state().game.RollCount, 1);
    QCOMPARE(fixture.form->state().game.PointTotal, 6);

    // A six made on the point wins; as a come-out roll it would set the point again.
    QTest::mouseClick(roll, Qt::LeftButton);
    QCOMPARE(fixture.caption("Label8"), QStringLiteral("6 Bet $100"));
    QCOMPARE(fixture.caption("Label9"), QStringLiteral("You Win Total 600"));
    QCOMPARE(fixture.caption("Label10"), QStringLiteral("  "));
    QCOMPARE(fixture.form->state().game.RollCount, 0);
    QVERIFY(fixture.dice->allRolled());
}

QTEST_MAIN(TestForm1Craps)
#include "tst_form1craps.moc"
