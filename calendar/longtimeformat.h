#pragma once

#include <QLocale>
#include <QString>

// How the time caption writes the time of day: the system's long time format, taken once at
// start. The defaults are those of a system with no regional settings of its own.
struct LongTimeFormat
{
    bool hourLeadingZero = false;
    QString separator = QStringLiteral(":");
    bool twelveHourClock = true;
    QString amDesignator = QStringLiteral("am");
    QString pmDesignator = QStringLiteral("pm");

    // The C/POSIX locale has no time format of its own and gives the defaults. Where the long
    // pattern has a word between hour and minutes (Japanese "時"), the short pattern's mark
    // separates, and without one there either the default ":".
    static LongTimeFormat fromLocale(const QLocale &locale);
    // From a Qt time format pattern such as "h:mm:ss AP" and the texts of its designators: the
    // first hour field gives the leading zero, the text between it and the minutes the
    // separator (none when they touch, the default when it holds a letter); a designator field
    // makes the clock a 12-hour one.
    static LongTimeFormat fromPattern(
        const QString &pattern, const QString &amText, const QString &pmText);
};

// Hour, separator, two-digit minutes, separator, two-digit seconds and, on a 12-hour clock, a
// blank and the designator: 14:05:09 reads "2:05:09 pm" by default.
QString longTimeText(int hour, int minute, int second, const LongTimeFormat &format);
