/*
 * Starts the craps game with a fresh bankroll and bet and seeds the window's dice from the clock's
 * time of day; each roll then writes the call, bet and result captions, shows both dice and
 * announces the roll as one sentence.
 */
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/widgetaccessibility.h"
#include "dice/crapsroll.h"
#include "platform/clock.h"

void TForm1::startGame()
{
    m_state.game.RollCount = 0;
    m_state.game.Bankroll = StartBankroll;
    setCaption(m_ui->Label8, QStringLiteral("EZ Craps Game"));
    setCaption(m_ui->Label9, QStringLiteral("Total ") + QString::number(m_state.game.Bankroll));
    // Seeding from the services' clock rather than the system time lets an injected clock fix the
    // sequence of rolls.
    m_dice.seedFromTimeOfDay(m_services.clock->now().time());
    m_state.game.BetAmount = StartBetAmount;
}

void TForm1::Button1Click()
{
    // A dice source in the services takes the place of the window's own, clock-seeded one.
    DiceRandomSource &dice = m_services.dice ? *m_services.dice : m_dice;
    const CrapsRoll roll = rollDice(m_state.game, dice);
    setCaption(m_ui->Label10, QString::fromStdString(roll.openingCallLine));
    setCaption(m_ui->Label8, QString::fromStdString(roll.betLine));
    m_ui->MhDice1->setValue(roll.die1);
    m_ui->MhDice2->setValue(roll.die2);
    setCaption(m_ui->Label9, QString::fromStdString(roll.resultLine));
    setCaption(m_ui->Label10, QString::fromStdString(roll.callLine));
    // The dice and the labels take no focus: a screen reader hears the roll as one sentence.
    QString outcome = QStringLiteral("%1 and %2. %3")
                          .arg(roll.die1)
                          .arg(roll.die2)
                          .arg(QString::fromStdString(roll.resultLine).trimmed());
    const QString call = QString::fromStdString(roll.callLine).trimmed();
    // A call line that is blank after trimming adds nothing to the announcement.
    if (!call.isEmpty())
        outcome += QStringLiteral(". ") + call;
    announceOutcome(this, outcome);
}
