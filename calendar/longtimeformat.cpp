#include "longtimeformat.h"

#include <QList>

#include <algorithm>
#include <optional>

namespace {
// One piece of a Qt time format: a field such as "hh" or "AP" as written, or literal text
// with its quotes taken off.
struct FormatPiece
{
    bool isField = false;
    QString text;
};

bool isFieldLetter(QChar letter)
{
    return QStringView(u"hHmszAat").contains(letter);
}

bool isDesignatorLetter(QChar letter)
{
    return letter == u'A' || letter == u'a';
}

bool isDesignatorSecondLetter(QChar letter)
{
    return letter == u'P' || letter == u'p';
}

// Quoted text ends at a lone quote; two quotes in a row stand for one, inside quotes or out.
QString readQuoted(const QString &format, qsizetype &position)
{
    QString text;
    ++position;
    if (position < format.size() && format.at(position) == u'\'') {
        ++position;
        return QStringLiteral("'");
    }
    while (position < format.size()) {
        const QChar character = format.at(position);
        if (character != u'\'') {
            text += character;
            ++position;
        } else if (position + 1 < format.size() && format.at(position + 1) == u'\'') {
            text += character;
            position += 2;
        } else {
            ++position;
            break;
        }
    }
    return text;
}

QList<FormatPiece> splitFormat(const QString &format)
{
    QList<FormatPiece> pieces;
    const auto appendLiteral = [&pieces](QStringView text) {
        if (pieces.isEmpty() || pieces.last().isField) {
            pieces.append({false, text.toString()});
        } else {
            pieces.last().text += text;
        }
    };
    qsizetype position = 0;
    while (position < format.size()) {
        const QChar character = format.at(position);
        if (character == u'\'') {
            appendLiteral(readQuoted(format, position));
        } else if (isDesignatorLetter(character)) {
            const bool twoLetters
                = position + 1 < format.size() && isDesignatorSecondLetter(format.at(position + 1));
            const qsizetype length = twoLetters ? 2 : 1;
            pieces.append({true, format.mid(position, length)});
            position += length;
        } else if (isFieldLetter(character)) {
            qsizetype end = position;
            while (end < format.size() && format.at(end) == character) {
                ++end;
            }
            pieces.append({true, format.mid(position, end - position)});
            position = end;
        } else {
            // Plain text up to the next quote or field, in one piece.
            qsizetype end = position + 1;
            while (
                end < format.size() && format.at(end) != u'\'' && !isFieldLetter(format.at(end))) {
                ++end;
            }
            appendLiteral(QStringView(format).mid(position, end - position));
            position = end;
        }
    }
    return pieces;
}

bool isField(const QList<FormatPiece> &pieces, qsizetype index)
{
    return index < pieces.size() && pieces.at(index).isField;
}

bool isMinutesField(const QList<FormatPiece> &pieces, qsizetype index)
{
    return isField(pieces, index) && pieces.at(index).text.front() == u'm';
}

// Qt's designator fields: "AP" and "A" upper case, "ap" and "a" lower case, "Ap" and "aP" as
// the locale writes them.
QString designatorAsWritten(const QString &designator, const QString &field)
{
    if (field == u"AP" || field == u"A") {
        return designator.toUpper();
    }
    if (field == u"ap" || field == u"a") {
        return designator.toLower();
    }
    return designator;
}

// The text between the first hour field and the minutes when they follow each other: empty when
// they touch. Nothing when the minutes do not follow, or when the text holds a letter: a word
// such as "時" or " h " names the hour, it does not separate.
std::optional<QString> separatorAfterHour(const QList<FormatPiece> &pieces)
{
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const FormatPiece &piece = pieces.at(index);
        if (!piece.isField || (piece.text.front() != u'h' && piece.text.front() != u'H'))
            continue;
        if (isMinutesField(pieces, index + 1))
            return QString();
        if (isField(pieces, index + 1) || !isMinutesField(pieces, index + 2))
            return std::nullopt;
        const QString &text = pieces.at(index + 1).text;
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            return std::nullopt;
        return text;
    }
    return std::nullopt;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

LongTimeFormat LongTimeFormat::fromLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.name() == u"C") {
        return {};
    }
    LongTimeFormat format
        = fromPattern(locale.timeFormat(QLocale::LongFormat), locale.amText(), locale.pmText());
    // Where the long pattern spells the hour out in words, the short one usually has the mark.
    if (!separatorAfterHour(splitFormat(locale.timeFormat(QLocale::LongFormat)))) {
        if (const auto separator
            = separatorAfterHour(splitFormat(locale.timeFormat(QLocale::ShortFormat))))
            format.separator = *separator;
    }
    return format;
}

LongTimeFormat LongTimeFormat::fromPattern(
    const QString &pattern, const QString &amText, const QString &pmText)
{
    LongTimeFormat format;
    format.twelveHourClock = false;
    bool hourFound = false;
    const QList<FormatPiece> pieces = splitFormat(pattern);
    format.separator = separatorAfterHour(pieces).value_or(format.separator);
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const FormatPiece &piece = pieces.at(index);
        if (!piece.isField) {
            continue;
        }
        const QChar letter = piece.text.front();
        if (isDesignatorLetter(letter)) {
            format.twelveHourClock = true;
            format.amDesignator = designatorAsWritten(amText, piece.text);
            format.pmDesignator = designatorAsWritten(pmText, piece.text);
        } else if ((letter == u'h' || letter == u'H') && !hourFound) {
            hourFound = true;
            format.hourLeadingZero = piece.text.size() >= 2;
        }
    }
    return format;
}

QString longTimeText(int hour, int minute, int second, const LongTimeFormat &format)
{
    int shownHour = hour;
    if (format.twelveHourClock) {
        shownHour = hour % 12 == 0 ? 12 : hour % 12;
    }
    QString text = format.hourLeadingZero ? twoDigits(shownHour) : QString::number(shownHour);
    text += format.separator + twoDigits(minute) + format.separator + twoDigits(second);
    if (format.twelveHourClock) {
        text += u' ' + (hour < 12 ? format.amDesignator : format.pmDesignator);
    }
    return text;
}
