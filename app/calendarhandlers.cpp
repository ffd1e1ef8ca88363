// The calendar panel's handlers: each runs its step on the calendar and, when the step went
// through, refreshes the captions. A step that fails leaves the captions as they were.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "calendar/calendarcaptions.h"
#include "calendar/calendarsteps.h"
#include "controls/calendargrid.h"
#include "controls/widgetaccessibility.h"
#include "formsupport/handlerguard.h"

#include <QTimer>

void TForm1::connectCalendar()
{
    // The grid shows what its model holds: today when the window is created, then each change.
    m_calendar.setChangeCallback([this] { showCalendar(); });
    showCalendar();
    QObject::connect(m_ui->Calendar1, &CalendarGrid::dayChosen, this, [this](int day) {
        runGuarded([this, day] { m_calendar.setDay(static_cast<std::int16_t>(day)); });
    });
}

void TForm1::showCalendar()
{
    m_ui->Calendar1->setShownDate(QDate(m_calendar.Year(), m_calendar.Month(), m_calendar.Day()));
    m_ui->Calendar1->setStartOfWeek(m_calendar.StartOfWeek());
}

void TForm1::takeStartDate()
{
    m_state.start = StartDate::fromCalendar(m_calendar);
    setButtonCaption(m_ui->SpeedButton2, yearCaptionText(m_calendar));
    m_ui->Button2->setText(timeText());
    // A system date the calendar cannot show fails as a date it refuses does, in the error box;
    // the box comes once the window is filled, which goes on from the nearest date it shows.
    if (!CalendarModel::canShow(m_systemDate.year(), m_systemDate.month(), m_systemDate.day())) {
        QTimer::singleShot(0, this, [] {
            const std::string_view message = CalendarModel::InvalidDateMessage;
            showErrorBox(
                QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size())));
        });
    }
}

void TForm1::SpinButton1UpClick()
{
    NextMonth(m_calendar, m_state.start);
    RefreshCaptions();
    announceShownMonth();
}

void TForm1::SpeedButton1Click()
{
    NextMonth(m_calendar, m_state.start);
    RefreshCaptions();
    announceShownMonth();
}

void TForm1::SpinButton1DownClick()
{
    previousMonth(m_calendar, m_state.start);
    RefreshCaptions();
    announceShownMonth();
}

void TForm1::SpeedButton2Click()
{
    nextYear(m_calendar, m_state.start);
    RefreshCaptions();
    announceShownMonth();
}

void TForm1::previousYearKeyPressed()
{
    previousYear(m_calendar, m_state.start);
    RefreshCaptions();
    announceShownMonth();
}

void TForm1::SpeedButton3Click()
{
    resetToStartDate(m_calendar, m_state.start);
    RefreshCaptions();
    setCaption(m_ui->Label9, QStringLiteral(" "));
    m_state.game.Bankroll = StartBankroll;
    announceOutcome(this,
        shownMonthText() + QStringLiteral(". Total ") + QString::number(m_state.game.Bankroll));
}

void TForm1::SpinButton2UpClick()
{
    m_state.LanguageOffset = nextLanguage(m_state.LanguageOffset);
    setMonthCaption();
    announceOutcome(this, m_ui->SpeedButton1->text());
}

void TForm1::SpinButton2DownClick()
{
    m_state.LanguageOffset = previousLanguage(m_state.LanguageOffset);
    setMonthCaption();
    announceOutcome(this, m_ui->SpeedButton1->text());
}

void TForm1::BitBtn7Click()
{
    nextStartOfWeek(m_calendar);
    announceOutcome(this, QStringLiteral("Weeks start on ") + m_ui->Calendar1->firstDayName());
}

QString TForm1::shownMonthText() const
{
    return m_ui->SpeedButton1->text() + QLatin1Char(' ') + m_ui->SpeedButton2->text();
}

void TForm1::announceShownMonth()
{
    // The month and year captions take no focus: a screen reader hears them wherever it is.
    announceOutcome(this, shownMonthText());
}
