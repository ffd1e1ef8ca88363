/*
 * Checks the captions a CalendarModel gets. The month name comes from a table picked by a language
 * offset, and the year is written as plain digits.
 */
#include "calendar/calendarcaptions.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCalendarCaptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsTheShownMonth_data();
    void captionsTheShownMonth();
    void captionsTheShownYear_data();
    void captionsTheShownYear();
};

void TestCalendarCaptions::captionsTheShownMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("languageOffset");
    QTest::addColumn<QString>("caption");

    // The rows agree with a table index of offset + month - 1. For example, offset 5 with March
    // gives 5 + 3 - 1 = 7, the eighth English name.
    QTest::newRow("English") << 1 << 0 << "January";
    QTest::newRow("German March") << 3 << 24 << u"M\u00E4rz"_s;
    QTest::newRow("Italian December") << 12 << 48 << "Dicembre";
    QTest::newRow("edited offset inside the table") << 3 << 5 << "August";
    // Index 60, and 255 + 11 = 266 below, lie past the last name: the caption is expected to be
    // empty rather than an error.
    QTest::newRow("edited offset past the table") << 1 << 60 << "";
    QTest::newRow("largest edited offset") << 12 << 255 << "";
}

void TestCalendarCaptions::captionsTheShownMonth()
{
    QFETCH(int, month);
    QFETCH(int, languageOffset);
    QFETCH(QString, caption);

    const CalendarModel calendar(2024, month, 1);
    QCOMPARE(monthCaptionText(calendar, static_cast<std::uint8_t>(languageOffset)), caption);
}

void TestCalendarCaptions::captionsTheShownYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("text");

    // No padding is expected: year 1 reads "1" and year 999 reads "999".
    QTest::newRow("year 1") << 1 << "1";
    QTest::newRow("year 999") << 999 << "999";
    QTest::newRow("year 2024") << 2024 << "2024";
    QTest::newRow("year 9999") << 9999 << "9999";
}

void TestCalendarCaptions::captionsTheShownYear()
{
    QFETCH(int, year);
    QFETCH(QString, text);

    QCOMPARE(yearCaptionText(CalendarModel(year, 1, 1)), text);
}

QTEST_GUILESS_MAIN(TestCalendarCaptions)
#include "tst_calendarcaptions.moc"
