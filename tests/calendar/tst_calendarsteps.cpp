/*
 * Tests the free functions that step a CalendarModel by a month or a year, reset it to a start
 * date, cycle the first weekday and walk the language offset. Each step writes the model through
 * its setters. A write that fails throws KestraError and can leave the date partly written, so
 * each row records both the expected message and the date left behind. A StartDate holds a year,
 * month and day; the rows expect a step landing in its month and year to restore its day.
 */
#include "calendar/calendarsteps.h"
#include "platform/kestraerror.h"

#include <QDate>
#include <QTest>

namespace {
enum class Step { NextMonth, PreviousMonth, NextYear, PreviousYear, Reset };

QDate shownDate(const CalendarModel &calendar)
{
    return QDate(calendar.Year(), calendar.Month(), calendar.Day());
}

StartDate startDate(const QDate &date)
{
    return {static_cast<std::int16_t>(date.year()), static_cast<std::int16_t>(date.month()),
        static_cast<std::int16_t>(date.day())};
}

void take(Step step, CalendarModel &calendar, const StartDate &start)
{
    switch (step) {
    case Step::NextMonth:
        NextMonth(calendar, start);
        break;
    case Step::PreviousMonth:
        previousMonth(calendar, start);
        break;
    case Step::NextYear:
        nextYear(calendar, start);
        break;
    case Step::PreviousYear:
        previousYear(calendar, start);
        break;
    case Step::Reset:
        resetToStartDate(calendar, start);
        break;
    }
}
} // namespace

Q_DECLARE_METATYPE(Step)

class TestCalendarSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsTheShownDate_data();
    void stepsTheShownDate();
    void takesTheStartDateFromTheCalendar();
    void walksTheFirstWeekdayRound();
    void walksTheLanguages_data();
    void walksTheLanguages();
};

void TestCalendarSteps::stepsTheShownDate_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<bool>("fails");

    const QDate elsewhere(2000, 7, 4);
    const QDate startJanuary31(2024, 1, 31);

    QTest::newRow("next month into the next year")
        << elsewhere << QDate(2023, 12, 15) << Step::NextMonth << QDate(2024, 1, 15) << false;
    // The rows expect the day cut to 28 whenever it would not fit, even where 30 April or 29
    // February 2024 exist.
    QTest::newRow("next month from 31 March stops at 28 April")
        << elsewhere << QDate(2023, 3, 31) << Step::NextMonth << QDate(2023, 4, 28) << false;
    QTest::newRow("next month from 29 January 2024 stops at 28 February")
        << elsewhere << QDate(2024, 1, 29) << Step::NextMonth << QDate(2024, 2, 28) << false;
    // Landing in the start date's month and year writes the start day back, so 15 December 2023
    // steps to 31 January 2024.
    QTest::newRow("next month into the start month restores the start day")
        << startJanuary31 << QDate(2023, 12, 15) << Step::NextMonth << startJanuary31 << false;
    // The expected date shows that day 28 and month 1 are already written when the write of year
    // 10000 throws.
    QTest::newRow("next month across the end of 9999 keeps the month written")
        << elsewhere << QDate(9999, 12, 31) << Step::NextMonth << QDate(9999, 1, 28) << true;

    QTest::newRow("previous month into the previous year")
        << elsewhere << QDate(2024, 1, 15) << Step::PreviousMonth << QDate(2023, 12, 15) << false;
    QTest::newRow("previous month from 31 March stops at 28 February")
        << elsewhere << QDate(2023, 3, 31) << Step::PreviousMonth << QDate(2023, 2, 28) << false;
    // The expected 28 January keeps the shown day, not the start day 31, although the step lands
    // in the start month.
    QTest::newRow("previous month tries the start day in the old month")
        << startJanuary31 << QDate(2024, 2, 28) << Step::PreviousMonth << QDate(2024, 1, 28)
        << false;
    QTest::newRow("previous month into the start month restores the start day") << QDate(2023, 3,
        15) << QDate(2023, 4, 30) << Step::PreviousMonth << QDate(2023, 3, 15) << false;
    // From January of year 1 the month wraps to December while the year stays at 1, with no error.
    QTest::newRow("previous month below year 1 stays in year 1")
        << elsewhere << QDate(1, 1, 15) << Step::PreviousMonth << QDate(1, 12, 15) << false;

    QTest::newRow("next year") << elsewhere << QDate(2023, 3, 15) << Step::NextYear
                               << QDate(2024, 3, 15) << false;
    QTest::newRow("next year into the start month restores the start day") << QDate(2024, 6,
        15) << QDate(2023, 6, 10) << Step::NextYear << QDate(2024, 6, 15) << false;
    // 29 February has no match in 2025, so the year write throws and the date is untouched.
    QTest::newRow("next year from 29 February fails")
        << elsewhere << QDate(2024, 2, 29) << Step::NextYear << QDate(2024, 2, 29) << true;
    // Landing in the start month writes the start day 10, so 29 February 2024 becomes 10 February
    // 2025 without an error.
    QTest::newRow("next year from 29 February into a February start date") << QDate(2025, 2,
        10) << QDate(2024, 2, 29) << Step::NextYear << QDate(2025, 2, 10) << false;
    QTest::newRow("next year after 9999 fails")
        << elsewhere << QDate(9999, 5, 5) << Step::NextYear << QDate(9999, 5, 5) << true;

    QTest::newRow("previous year")
        << elsewhere << QDate(2023, 3, 15) << Step::PreviousYear << QDate(2022, 3, 15) << false;
    QTest::newRow("previous year into the start month restores the start day") << QDate(2022, 6,
        15) << QDate(2023, 6, 10) << Step::PreviousYear << QDate(2022, 6, 15) << false;
    QTest::newRow("previous year from 29 February fails")
        << elsewhere << QDate(2024, 2, 29) << Step::PreviousYear << QDate(2024, 2, 29) << true;
    // Stepping below year 1 is ignored without an error, unlike the step past 9999, which throws.
    QTest::newRow("previous year below year 1 stays in year 1")
        << elsewhere << QDate(1, 5, 5) << Step::PreviousYear << QDate(1, 5, 5) << false;

    QTest::newRow("reset") << QDate(2024, 6, 15) << QDate(2030, 9, 3) << Step::Reset
                           << QDate(2024, 6, 15) << false;
    // The rows show that reset writes the day, then the month, then the year. Day 31 is ignored in
    // February, month 1 then gives 12 January, and the year already matches.
    QTest::newRow("reset writes the start day in the shown month first")
        << QDate(2025, 1, 31) << QDate(2025, 2, 12) << Step::Reset << QDate(2025, 1, 12) << false;
    // Day 29 fits March 2023; month 2 would then make 29 February 2023 and throws, leaving 29
    // March 2023.
    QTest::newRow("reset to 29 February from another month of a common year fails")
        << QDate(2024, 2, 29) << QDate(2023, 3, 10) << Step::Reset << QDate(2023, 3, 29) << true;
    // Day 29 is ignored in February 2023, and the year write then moves the date to 10 February
    // 2024.
    QTest::newRow("reset to 29 February from February of a common year")
        << QDate(2024, 2, 29) << QDate(2023, 2, 10) << Step::Reset << QDate(2024, 2, 10) << false;
}

void TestCalendarSteps::stepsTheShownDate()
{
    QFETCH(QDate, start);
    QFETCH(QDate, shown);
    QFETCH(Step, step);
    QFETCH(QDate, expected);
    QFETCH(bool, fails);

    CalendarModel calendar(shown.year(), shown.month(), shown.day());
    QString error;
    try {
        take(step, calendar, startDate(start));
    } catch (const KestraError &raised) {
        error = QString::fromStdString(raised.what());
    }

    QCOMPARE(error, fails ? QStringLiteral("Invalid argument to date encode") : QString());
    QCOMPARE(shownDate(calendar), expected);
}

void TestCalendarSteps::takesTheStartDateFromTheCalendar()
{
    const CalendarModel calendar(2024, 2, 29);
    // fromCalendar copies the model's shown year, month and day into the Today fields.
    const StartDate start = StartDate::fromCalendar(calendar);
    QCOMPARE(start.TodayYear, 2024);
    QCOMPARE(start.TodayMonth, 2);
    QCOMPARE(start.TodayDay, 29);
}

void TestCalendarSteps::walksTheFirstWeekdayRound()
{
    CalendarModel calendar(2024, 6, 15);
    // Eight steps from 0 show the wrap from 6 back to 0.
    for (int expected : {1, 2, 3, 4, 5, 6, 0, 1}) {
        nextStartOfWeek(calendar);
        QCOMPARE(calendar.StartOfWeek(), expected);
    }
}

void TestCalendarSteps::walksTheLanguages_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");

    // next adds 12 while the offset is below 48 and otherwise keeps it; previous subtracts 12
    // while it is at least 12. So 47 goes to 59 and 35, 5 stays 5 going back, and 255 only moves
    // back, to 243.
    QTest::newRow("English") << 0 << 12 << 0;
    QTest::newRow("Spanish") << 12 << 24 << 0;
    QTest::newRow("French") << 36 << 48 << 24;
    QTest::newRow("Italian") << 48 << 48 << 36;
    QTest::newRow("edited 5") << 5 << 17 << 5;
    QTest::newRow("edited 47") << 47 << 59 << 35;
    QTest::newRow("edited 255") << 255 << 255 << 243;
}

void TestCalendarSteps::walksTheLanguages()
{
    QFETCH(int, offset);
    QFETCH(int, next);
    QFETCH(int, previous);

    QCOMPARE(nextLanguage(static_cast<std::uint8_t>(offset)), next);
    QCOMPARE(previousLanguage(static_cast<std::uint8_t>(offset)), previous);
}

QTEST_GUILESS_MAIN(TestCalendarSteps)
#include "tst_calendarsteps.moc"
