// The locale's long time format is outside input. Whatever pattern and designator texts it
// holds, reading it never fails and the time caption shows the hour, then the two-digit minutes
// and seconds with the separator read, then on a 12-hour clock a blank and the designator. A
// pattern of the caption's own shape reads back so that the caption is what Qt itself writes,
// unless the text between the fields holds a letter: a word names a unit, it does not separate,
// and the default mark stands in for it.
//
// Input: three bytes of hour, minute and second, a byte of flags, then UTF-8 text. Without
// flag 0x80 the text is the pattern, the am text and the pm text, split at the first two line
// feeds; with it the text is the separator of a pattern built from the flags.
#include "fuzzcheck.h"

#include "calendar/longtimeformat.h"

#include <QLocale>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool sameFormat(const LongTimeFormat &one, const LongTimeFormat &other)
{
    return one.hourLeadingZero == other.hourLeadingZero && one.separator == other.separator
        && one.twelveHourClock == other.twelveHourClock && one.amDesignator == other.amDesignator
        && one.pmDesignator == other.pmDesignator;
}

void checkAnyPattern(int hour, int minute, int second, const QString &text)
{
    const qsizetype firstBreak = text.indexOf(u'\n');
    const qsizetype secondBreak = firstBreak < 0 ? -1 : text.indexOf(u'\n', firstBreak + 1);
    const QString pattern = text.left(firstBreak);
    const QString am
        = firstBreak < 0 ? QString() : text.mid(firstBreak + 1, secondBreak - firstBreak - 1);
    const QString pm = secondBreak < 0 ? QString() : text.mid(secondBreak + 1);

    const LongTimeFormat format = LongTimeFormat::fromPattern(pattern, am, pm);
    const QString caption = longTimeText(hour, minute, second, format);

    const int shownHour = format.twelveHourClock ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    const QString clock
        = (format.hourLeadingZero ? twoDigits(shownHour) : QString::number(shownHour))
        + format.separator + twoDigits(minute) + format.separator + twoDigits(second);
    check(caption.startsWith(clock));
    const QString rest = caption.mid(clock.size());
    if (format.twelveHourClock) {
        // The designator as the locale writes it, or in capitals or small letters.
        const QString designator = hour < 12 ? am : pm;
        check(rest == u' ' + designator || rest == u' ' + designator.toUpper()
            || rest == u' ' + designator.toLower());
    } else {
        check(rest.isEmpty());
    }

    // Literal text after the pattern, even after an open quote, changes no field.
    check(sameFormat(LongTimeFormat::fromPattern(pattern + QStringLiteral("'x'"), am, pm), format));
}

// The separator as pattern text: letters and quotes go in quotes, with a quote doubled; a
// quote that would open the quoted text is written doubled outside it.
QString patternText(const QString &separator, bool alwaysQuoted)
{
    static const QString special = QStringLiteral("hHmszaAt'");
    bool plain = !alwaysQuoted;
    for (const QChar character : separator)
        plain = plain && !special.contains(character);
    if (plain)
        return separator;
    QString text;
    qsizetype start = 0;
    for (; start < separator.size() && separator.at(start) == u'\''; ++start)
        text += QStringLiteral("''");
    const QString rest = separator.mid(start);
    if (!rest.isEmpty())
        text += u'\'' + QString(rest).replace(u'\'', QStringLiteral("''")) + u'\'';
    return text;
}

void checkCaptionShapedPattern(
    int hour, int minute, int second, unsigned flags, const QString &separator)
{
    static const std::array<QString, 6> designators = {QStringLiteral("AP"), QStringLiteral("ap"),
        QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Ap"), QStringLiteral("aP")};
    const bool twelveHourClock = flags & 0x01;
    const bool leadingZero = flags & 0x02;
    // Qt writes "H" on the 24-hour clock always, "h" on it only without a designator.
    const QChar hourLetter = !twelveHourClock && (flags & 0x04) ? u'H' : u'h';
    const QString designator = designators[(flags >> 3) % designators.size()];

    const QString between = patternText(separator, flags & 0x40);
    QString pattern = QString(leadingZero ? 2 : 1, hourLetter) + between + QStringLiteral("mm")
        + between + QStringLiteral("ss");
    if (twelveHourClock)
        pattern += u' ' + designator;

    const QLocale c = QLocale::c();
    const LongTimeFormat format = LongTimeFormat::fromPattern(pattern, c.amText(), c.pmText());
    check(format.hourLeadingZero == leadingZero);
    const bool separates
        = std::none_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); });
    check(format.separator == (separates ? separator : LongTimeFormat().separator));
    check(format.twelveHourClock == twelveHourClock);
    if (separates) {
        check(longTimeText(hour, minute, second, format)
            == c.toString(QTime(hour, minute, second), pattern));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int hour = data[0] % 24;
    const int minute = data[1] % 60;
    const int second = data[2] % 60;
    const unsigned flags = data[3];
    const QString text = QString::fromUtf8(
        reinterpret_cast<const char *>(data + 4), static_cast<qsizetype>(size - 4));
    if (flags & 0x80)
        checkCaptionShapedPattern(hour, minute, second, flags, text);
    else
        checkAnyPattern(hour, minute, second, text);
    return 0;
}
