/*
 * Tests LongTimeFormat, which holds the hour's leading zero, a separator, a 12-hour flag and am/pm
 * designators taken from a QLocale or from a time pattern. It also tests longTimeText, which
 * writes an hour, minute and second with such a format. In every row the minutes and seconds get
 * two digits, and the hour gets a leading zero only where the format asks for one. Text between
 * the hour and the minutes becomes the separator only when it is a mark: words, or a designator in
 * the way, give ":", while fields that touch give no separator.
 */
#include "calendar/longtimeformat.h"

#include <QTest>

class TestLongTimeFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheTime_data();
    void writesTheTime();
    void theCLocaleGivesTheDefaults();
    void readsAPattern_data();
    void readsAPattern();
};

void TestLongTimeFormat::writesTheTime_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("text");

    // In the C locale both 0 and 12 read as 12, with am until 11:59:59 and pm from noon.
    QTest::newRow("C afternoon") << "C" << 14 << 5 << 9 << "2:05:09 pm";
    QTest::newRow("C midnight") << "C" << 0 << 0 << 0 << "12:00:00 am";
    QTest::newRow("C morning") << "C" << 9 << 7 << 3 << "9:07:03 am";
    QTest::newRow("C last second before noon") << "C" << 11 << 59 << 59 << "11:59:59 am";
    QTest::newRow("C noon") << "C" << 12 << 0 << 0 << "12:00:00 pm";
    QTest::newRow("C last second") << "C" << 23 << 59 << 59 << "11:59:59 pm";
    QTest::newRow("en_US afternoon") << "en_US" << 14 << 5 << 9 << "2:05:09 PM";
    QTest::newRow("en_US midnight") << "en_US" << 0 << 30 << 0 << "12:30:00 AM";
    QTest::newRow("de_DE afternoon") << "de_DE" << 14 << 5 << 9 << "14:05:09";
    QTest::newRow("de_DE morning") << "de_DE" << 9 << 7 << 3 << "09:07:03";
    QTest::newRow("de_DE midnight") << "de_DE" << 0 << 0 << 0 << "00:00:00";
    // fi_FI writes "." as the separator and no leading zero on the hour.
    QTest::newRow("fi_FI without a leading zero") << "fi_FI" << 9 << 7 << 3 << "9.07.03";
    // Their long patterns put words between the fields: the separator is a mark, never a word.
    QTest::newRow("fr_CA, hour word") << "fr_CA" << 9 << 7 << 3 << "09:07:03";
    QTest::newRow("ja_JP, hour word") << "ja_JP" << 13 << 5 << 9 << "13:05:09";
    QTest::newRow("ko_KR, hour word") << "ko_KR" << 13 << 5 << 9 << "1:05:09 \uC624\uD6C4";
    QTest::newRow("th_TH, hour word") << "th_TH" << 13 << 5 << 9 << "13:05:09";
    QTest::newRow("zh_CN") << "zh_CN" << 13 << 5 << 9 << "13:05:09";
}

void TestLongTimeFormat::writesTheTime()
{
    QFETCH(QString, localeName);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, text);

    const LongTimeFormat format = LongTimeFormat::fromLocale(QLocale(localeName));
    QCOMPARE(longTimeText(hour, minute, second, format), text);
}

void TestLongTimeFormat::theCLocaleGivesTheDefaults()
{
    const LongTimeFormat format = LongTimeFormat::fromLocale(QLocale::c());
    QVERIFY(!format.hourLeadingZero);
    QCOMPARE(format.separator, QStringLiteral(":"));
    QVERIFY(format.twelveHourClock);
    QCOMPARE(format.amDesignator, QStringLiteral("am"));
    QCOMPARE(format.pmDesignator, QStringLiteral("pm"));
    // A default-constructed LongTimeFormat writes the same text as the C locale's format.
    QCOMPARE(longTimeText(14, 5, 9, LongTimeFormat()), QStringLiteral("2:05:09 pm"));
}

void TestLongTimeFormat::readsAPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("am");
    QTest::addColumn<QString>("pm");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("text");

    // AP upper-cases the designator, ap lower-cases it, and Ap keeps the spelling passed in,
    // whatever case am and pm arrive in.
    QTest::newRow("12-hour clock") << "h:mm:ss AP"
                                   << "am"
                                   << "pm" << 14 << "2:05:09 PM";
    QTest::newRow("designator in small letters") << "hh:mm:ss ap"
                                                 << "AM"
                                                 << "PM" << 9 << "09:05:09 am";
    QTest::newRow("designator as the locale writes it") << "h:mm:ss Ap"
                                                        << "a.m."
                                                        << "p.m." << 14 << "2:05:09 p.m.";
    // HH gives a 24-hour clock with a leading zero, and "." becomes the separator.
    QTest::newRow("24-hour clock") << "HH.mm.ss"
                                   << "am"
                                   << "pm" << 9 << "09.05.09";
    // Two single quotes stand for one literal quote, which becomes the separator here.
    QTest::newRow("doubled quotes") << "h''mm''ss"
                                    << "am"
                                    << "pm" << 14 << "14'05'09";
    // Inside quotes, '' is also a literal quote, so the separator is a space, a quote and a space.
    QTest::newRow("quoted mark with a doubled quote") << "h' '' 'mm' '' 'ss"
                                                      << "am"
                                                      << "pm" << 14 << "14 ' 05 ' 09";
    // A quoted word is not taken as the separator. Without an AP field the hour stays on a 24-hour
    // clock.
    QTest::newRow("a quoted word is no separator") << "h' o''c'mm' o''c'ss"
                                                   << "am"
                                                   << "pm" << 14 << "14:05:09";
    QTest::newRow("an unquoted word is no separator") << "H\u6642mm\u5206ss\u79D2"
                                                      << "am"
                                                      << "pm" << 13 << "13:05:09";
    // Qt writes "hhmmss" as "140509": no separator at all.
    QTest::newRow("hour touching the minutes") << "hhmmss"
                                               << "am"
                                               << "pm" << 14 << "140509";
    // With AP between the hour and the minutes there is no mark, so ":" is used, and AP still
    // selects the 12-hour clock.
    QTest::newRow("no minutes after the hour") << "h AP mm"
                                               << "am"
                                               << "pm" << 14 << "2:05:09 PM";
    // An empty pattern gives a 24-hour clock with ":".
    QTest::newRow("empty pattern") << ""
                                   << "am"
                                   << "pm" << 14 << "14:05:09";
}

void TestLongTimeFormat::readsAPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, am);
    QFETCH(QString, pm);
    QFETCH(int, hour);
    QFETCH(QString, text);

    // Minute 5 and second 9 are fixed, so only the hour and the pattern vary across rows.
    QCOMPARE(longTimeText(hour, 5, 9, LongTimeFormat::fromPattern(pattern, am, pm)), text);
}

QTEST_GUILESS_MAIN(TestLongTimeFormat)
#include "tst_longtimeformat.moc"
