/*
 * Tests how CalendarModel holds a shown date between year 1 and 9999. Writing one of year, month
 * or day either changes the date, is silently ignored, or throws KestraError, and the change
 * callback runs once only when the date really changed. It also checks canShow, the clamping
 * factory nearestTo and the first-weekday field. The helpers in the unnamed namespace read the
 * model back as a QDate and route a single write to the matching setter.
 */
#include "calendar/calendarmodel.h"
#include "platform/kestraerror.h"

#include <QDate>
#include <QTest>

Q_DECLARE_METATYPE(QDate)

namespace {
enum class Element { Year, Month, Day };

QDate shownDate(const CalendarModel &calendar)
{
    return QDate(calendar.Year(), calendar.Month(), calendar.Day());
}

void write(CalendarModel &calendar, Element element, int value)
{
    // Narrowing to std::int16_t keeps every value used here, -5 and 10000 included, unchanged.
    const auto narrowed = static_cast<std::int16_t>(value);
    switch (element) {
    case Element::Year:
        calendar.setYear(narrowed);
        break;
    case Element::Month:
        calendar.setMonth(narrowed);
        break;
    case Element::Day:
        calendar.setDay(narrowed);
        break;
    }
}
} // namespace

// Registered so Element can serve as a QTest data column.
Q_DECLARE_METATYPE(Element)

class TestCalendarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesOneElement_data();
    void writesOneElement();
    void refusesAnInvalidStartDate();
    void startsOnTheNearestDateItShows_data();
    void startsOnTheNearestDateItShows();
    void walksTheFirstWeekday();
    void ignoresAWeekdayThatDoesNotExist();
};

void TestCalendarModel::writesOneElement_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<Element>("element");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<bool>("fails");

    const QDate leapDay(2024, 2, 29);
    const QDate march31(2023, 3, 31);
    const QDate june15(2024, 6, 15);

    // Out-of-range years and months are ignored without an error. A value in range that makes an
    // impossible date throws, and the date stays as it was.
    QTest::newRow("year 0 ignored") << june15 << Element::Year << 0 << june15 << false;
    QTest::newRow("negative year ignored") << june15 << Element::Year << -5 << june15 << false;
    QTest::newRow("same year ignored") << june15 << Element::Year << 2024 << june15 << false;
    QTest::newRow("year written") << june15 << Element::Year << 1 << QDate(1, 6, 15) << false;
    QTest::newRow("year 9999") << june15 << Element::Year << 9999 << QDate(9999, 6, 15) << false;
    // Year 10000 is not ignored like year 0: it throws.
    QTest::newRow("year 10000 fails") << june15 << Element::Year << 10000 << june15 << true;
    // The expected results follow the Gregorian leap rule: 1900 is a common year, 2000 a leap
    // year.
    QTest::newRow("29 February into 2023 fails")
        << leapDay << Element::Year << 2023 << leapDay << true;
    QTest::newRow("29 February into 1900 fails")
        << leapDay << Element::Year << 1900 << leapDay << true;
    QTest::newRow("29 February into 2000")
        << leapDay << Element::Year << 2000 << QDate(2000, 2, 29) << false;

    QTest::newRow("month 0 ignored") << june15 << Element::Month << 0 << june15 << false;
    QTest::newRow("month 13 ignored") << june15 << Element::Month << 13 << june15 << false;
    QTest::newRow("same month ignored") << june15 << Element::Month << 6 << june15 << false;
    QTest::newRow("month written")
        << june15 << Element::Month << 12 << QDate(2024, 12, 15) << false;
    // Moving 31 March into April would give 31 April, so the write throws and 31 March stays.
    QTest::newRow("31 March into April fails") << march31 << Element::Month << 4 << march31 << true;
    QTest::newRow("29 January 2024 into February")
        << QDate(2024, 1, 29) << Element::Month << 2 << leapDay << false;
    QTest::newRow("29 January 2023 into February fails")
        << QDate(2023, 1, 29) << Element::Month << 2 << QDate(2023, 1, 29) << true;

    // Day writes behave differently: an impossible day such as 31 June or 30 February is ignored
    // without throwing.
    QTest::newRow("day 0 ignored") << june15 << Element::Day << 0 << june15 << false;
    QTest::newRow("negative day ignored") << june15 << Element::Day << -1 << june15 << false;
    QTest::newRow("same day ignored") << june15 << Element::Day << 15 << june15 << false;
    QTest::newRow("day written") << june15 << Element::Day << 30 << QDate(2024, 6, 30) << false;
    QTest::newRow("31 June ignored") << june15 << Element::Day << 31 << june15 << false;
    QTest::newRow("29 February 2024 written")
        << QDate(2024, 2, 10) << Element::Day << 29 << leapDay << false;
    QTest::newRow("30 February 2024 ignored")
        << QDate(2024, 2, 10) << Element::Day << 30 << QDate(2024, 2, 10) << false;
    QTest::newRow("29 February 2023 ignored")
        << QDate(2023, 2, 10) << Element::Day << 29 << QDate(2023, 2, 10) << false;
    QTest::newRow("29 February 2100 ignored")
        << QDate(2100, 2, 10) << Element::Day << 29 << QDate(2100, 2, 10) << false;
    QTest::newRow("29 February 2000 written")
        << QDate(2000, 2, 10) << Element::Day << 29 << QDate(2000, 2, 29) << false;
}

void TestCalendarModel::writesOneElement()
{
    QFETCH(QDate, shown);
    QFETCH(Element, element);
    QFETCH(int, value);
    QFETCH(QDate, expected);
    QFETCH(bool, fails);

    CalendarModel calendar(shown.year(), shown.month(), shown.day());
    int redraws = 0;
    // The callback counts redraws, and an ignored or failed write must not call it.
    calendar.setChangeCallback([&redraws] { ++redraws; });

    QString error;
    try {
        write(calendar, element, value);
    } catch (const KestraError &raised) {
        error = QString::fromStdString(raised.what());
    }

    // Failing rows expect this exact message from what().
    QCOMPARE(error, fails ? QStringLiteral("Invalid argument to date encode") : QString());
    QCOMPARE(shownDate(calendar), expected);
    // Exactly one redraw is expected when the date changed and none when it did not, including
    // after a throw.
    QCOMPARE(redraws, expected != shown ? 1 : 0);
}

void TestCalendarModel::refusesAnInvalidStartDate()
{
    // The constructor checks its date: 29 February 2023 and year 0 both throw, whereas setYear(0)
    // is only ignored.
    QVERIFY_THROWS_EXCEPTION(KestraError, CalendarModel(2023, 2, 29));
    QVERIFY_THROWS_EXCEPTION(KestraError, CalendarModel(0, 1, 1));
}

void TestCalendarModel::startsOnTheNearestDateItShows_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<bool>("showable");
    QTest::newRow("an ordinary day") << 2024 << 6 << 15 << QDate(2024, 6, 15) << true;
    QTest::newRow("the last day") << 9999 << 12 << 31 << QDate(9999, 12, 31) << true;
    QTest::newRow("the first day") << 1 << 1 << 1 << QDate(1, 1, 1) << true;
    // canShow rejects dates outside years 1 to 9999, and nearestTo clamps them to the nearer end.
    // Any date in year 10000 or later becomes 31 December 9999; year 0 or earlier becomes 1
    // January 1.
    QTest::newRow("the day after the last") << 10000 << 1 << 1 << QDate(9999, 12, 31) << false;
    QTest::newRow("far after") << 10002 << 6 << 23 << QDate(9999, 12, 31) << false;
    QTest::newRow("the day before the first") << 0 << 12 << 31 << QDate(1, 1, 1) << false;
    QTest::newRow("far before") << -4713 << 11 << 24 << QDate(1, 1, 1) << false;
}

void TestCalendarModel::startsOnTheNearestDateItShows()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, shown);
    QFETCH(bool, showable);
    QCOMPARE(CalendarModel::canShow(year, month, day), showable);
    QCOMPARE(shownDate(CalendarModel::nearestTo(year, month, day)), shown);
}

void TestCalendarModel::walksTheFirstWeekday()
{
    CalendarModel calendar(2024, 6, 15);
    int redraws = 0;
    calendar.setChangeCallback([&redraws] { ++redraws; });
    // The first weekday starts at 0, and writing the same value a second time does not redraw.
    QCOMPARE(calendar.StartOfWeek(), 0);

    calendar.setStartOfWeek(6);
    QCOMPARE(calendar.StartOfWeek(), 6);
    QCOMPARE(redraws, 1);

    calendar.setStartOfWeek(6);
    QCOMPARE(redraws, 1);
}

void TestCalendarModel::ignoresAWeekdayThatDoesNotExist()
{
    CalendarModel calendar(2024, 6, 15);
    calendar.setStartOfWeek(3);
    // Only 0 to 6 are accepted: 7 and -1 leave the earlier 3 in place.
    calendar.setStartOfWeek(7);
    calendar.setStartOfWeek(-1);
    QCOMPARE(calendar.StartOfWeek(), 3);
}

QTEST_GUILESS_MAIN(TestCalendarModel)
#include "tst_calendarmodel.moc"
