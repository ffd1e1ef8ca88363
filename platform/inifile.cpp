#include "inifile.h"

#include "kestraerror.h"
#include "numbertext.h"
#include "shortstring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

// A settings file is a few hundred bytes; anything far larger is not one, and reading it whole
// would only cost memory. Reads give defaults for it and writes refuse it.
constexpr qint64 MaximumFileSize = 64 * 1024 * 1024;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmedLeft(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trimmed(std::string_view text)
{
    text = trimmedLeft(text);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isQuoted(std::string_view value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

// One line: its text runs from start to end, without "\n" or "\r\n"; the next line starts at next.
struct Line
{
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

Line lineAt(std::string_view data, std::size_t start)
{
    const std::size_t newline = data.find('\n', start);
    Line line;
    line.start = start;
    line.next = newline == std::string_view::npos ? data.size() : newline + 1;
    line.end = newline == std::string_view::npos ? data.size() : newline;
    if (line.end > start && data[line.end - 1] == '\r')
        --line.end;
    return line;
}

// Where a key stands in a file, or where it would go.
struct Place
{
    std::optional<Line> keyLine; // the first matching key
    std::size_t valueStart = 0; // just after the key's "=" and the blanks that follow it
    std::optional<Line> sectionEnd; // header or last key line of the first matching section
};

Place locate(std::string_view data, std::string_view section, std::string_view key)
{
    section = trimmed(section);
    key = trimmed(key);
    Place place;
    bool inMatchingSection = false;
    bool inFirstMatchingSection = false;
    std::size_t start = data.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    while (start < data.size()) {
        const Line line = lineAt(data, start);
        start = line.next;
        const std::string_view text = trimmedLeft(data.substr(line.start, line.end - line.start));
        if (text.starts_with('[')) {
            // A "[" line without "]" names no section: the keys below it belong to none.
            const std::size_t close = text.find(']');
            inMatchingSection = close != std::string_view::npos
                && sameName(trimmed(text.substr(1, close - 1)), section);
            inFirstMatchingSection = inMatchingSection && !place.sectionEnd;
            if (inFirstMatchingSection)
                place.sectionEnd = line;
            continue;
        }
        if (!inMatchingSection || text.starts_with(';') || text.starts_with('#'))
            continue;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos || trimmed(text.substr(0, equals)).empty())
            continue;
        if (inFirstMatchingSection)
            place.sectionEnd = line;
        if (sameName(trimmed(text.substr(0, equals)), key)) {
            const std::string_view afterEquals = text.substr(equals + 1);
            place.keyLine = line;
            place.valueStart = line.end - trimmedLeft(afterEquals).size();
            return place;
        }
    }
    return place;
}

// The line break of the file's first line; new files use "\n".
std::string_view lineBreakOf(std::string_view data)
{
    const std::size_t newline = data.find('\n');
    return newline != std::string_view::npos && newline > 0 && data[newline - 1] == '\r'
        ? std::string_view("\r\n")
        : std::string_view("\n");
}

void endLastLine(std::string &text, std::string_view lineBreak)
{
    if (text.empty() || text.back() == '\n')
        return;
    text.append(text.back() == '\r' ? std::string_view("\n") : lineBreak);
}

// The value as it is written: a line break would start a line of its own, so it becomes a blank;
// blanks at the ends or quotes around the value are kept by quoting it.
std::string storedValue(std::string_view text)
{
    std::string value(text);
    std::ranges::replace_if(
        value, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    if (trimmed(value).size() != value.size() || isQuoted(value))
        return '"' + value + '"';
    return value;
}

std::string withValue(
    std::string_view data, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view lineBreak = lineBreakOf(data);
    const Place place = locate(data, section, key);
    std::string result;
    result.reserve(data.size() + section.size() + key.size() + value.size() + 8);
    if (place.keyLine) {
        result.append(data.substr(0, place.valueStart));
        result.append(value);
        result.append(data.substr(place.keyLine->end));
        return result;
    }
    const std::string keyLine = std::string(trimmed(key)) + '=' + std::string(value);
    if (place.sectionEnd) {
        result.append(data.substr(0, place.sectionEnd->next));
        endLastLine(result, lineBreak);
        result.append(keyLine).append(lineBreak);
        result.append(data.substr(place.sectionEnd->next));
        return result;
    }
    result.append(data);
    endLastLine(result, lineBreak);
    result.append("[").append(trimmed(section)).append("]").append(lineBreak);
    result.append(keyLine).append(lineBreak);
    return result;
}

enum class FileState { Missing, Read, Unusable };

FileState loadFile(const QString &path, QByteArray &content)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileState::Missing;
    // Only a regular file: a folder, a device or a pipe under the name is nothing to read or
    // replace.
    if (!info.isFile() || info.size() > MaximumFileSize)
        return FileState::Unusable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Unusable;
    // Ask for what the file holds, and a byte more to notice growth: asking for the largest size
    // allowed would set aside 64 MB on every read, which the sanitizers fill and clear each time.
    content = file.read(std::min(info.size(), MaximumFileSize) + 1);
    if (content.size() > info.size())
        content += file.read(MaximumFileSize + 1 - content.size());
    if (file.error() != QFileDevice::NoError || content.size() > MaximumFileSize)
        return FileState::Unusable;
    return FileState::Read;
}

std::string_view bytesOf(const QByteArray &content)
{
    return {content.constData(), std::size_t(content.size())};
}

[[noreturn]] void refuseWrite(const QString &path)
{
    throw KestraError("Unable to write to " + QFileInfo(path).fileName().toStdString());
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

std::string IniFile::readText(
    std::string_view section, std::string_view key, std::string_view defaultText) const
{
    QByteArray content;
    if (loadFile(m_path, content) != FileState::Read)
        return cutToShort(std::string(defaultText));
    const std::string_view data = bytesOf(content);
    const Place place = locate(data, section, key);
    if (!place.keyLine)
        return cutToShort(std::string(defaultText));
    std::string_view value
        = trimmed(data.substr(place.valueStart, place.keyLine->end - place.valueStart));
    if (isQuoted(value))
        value = value.substr(1, value.size() - 2);
    return cutToShort(std::string(value));
}

std::int32_t IniFile::readInteger(
    std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    std::string text = readText(section, key, {});
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.replace(0, 2, "$");
    return parseWholeNumber(text).value_or(defaultValue);
}

void IniFile::writeText(std::string_view section, std::string_view key, std::string_view text)
{
    QByteArray content;
    if (loadFile(m_path, content) == FileState::Unusable)
        refuseWrite(m_path);
    const std::string updated = withValue(bytesOf(content), section, key, storedValue(text));

    // The temporary file goes beside the old one and replaces it only once it is whole on disk.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        refuseWrite(m_path);
    // QSaveFile::commit() renames even after a short write (a full disk, a size limit), so every
    // byte is checked on its way out and synced before the rename; a file left uncommitted is
    // removed by its destructor.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        refuseWrite(m_path);
    if (file.write(updated.data(), qint64(updated.size())) != qint64(updated.size())
        || fsync(file.handle()) != 0 || !file.commit())
        refuseWrite(m_path);
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, integerText(value));
}

QString settingsFilePath(const QString &fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + fileName;
}
