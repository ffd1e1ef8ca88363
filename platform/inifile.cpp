#include "inifile.h"

#include "filestore.h"
#include "numbertext.h"
#include "shortstring.h"

#include <QDir>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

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

// One line: its text runs from start to end, without its line break ("\n", "\r\n" or a lone
// "\r"); the next line starts at next.
struct Line
{
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

Line lineAt(std::string_view data, std::size_t start)
{
    // One pass over the line's characters; find_first_of would search the two breaks for each.
    const auto lineBreak = std::find_if(
        data.begin() + start, data.end(), [](char c) { return c == '\r' || c == '\n'; });
    Line line;
    line.start = start;
    line.end = static_cast<std::size_t>(lineBreak - data.begin());
    line.next = line.end;
    if (line.next < data.size())
        line.next += data.substr(line.next, 2) == "\r\n" ? 2 : 1;
    return line;
}

// Where a key stands in a file, or where it would go.
struct Place
{
    std::optional<Line> keyLine; // the first matching key
    std::size_t valueStart = 0; // just after the key's "=" and the blanks that follow it
    std::optional<Line> sectionEnd; // header or last key line of the first matching section
};

// The lines of a text one by one, each found as it comes, so that a search that stops early reads
// no further.
class Lines
{
public:
    explicit Lines(std::string_view data)
        : m_data(data)
        , m_start(data.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0)
    {
    }

    std::optional<Line> next()
    {
        if (m_start >= m_data.size())
            return std::nullopt;
        const Line line = lineAt(m_data, m_start);
        m_start = line.next;
        return line;
    }

private:
    std::string_view m_data;
    std::size_t m_start;
};

Place locate(std::string_view data, std::string_view section, std::string_view key)
{
    section = trimmed(section);
    key = trimmed(key);
    Place place;
    bool inMatchingSection = false;
    bool inFirstMatchingSection = false;
    Lines lines(data);
    while (const std::optional<Line> next = lines.next()) {
        const Line line = *next;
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
    const Line first = lineAt(data, 0);
    return first.next > first.end ? data.substr(first.end, first.next - first.end)
                                  : std::string_view("\n");
}

void endLastLine(std::string &text, std::string_view lineBreak)
{
    if (text.empty() || text.back() == '\n' || text.back() == '\r')
        return;
    text.append(lineBreak);
}

// The text with every line break made the given one.
std::string withLineBreaks(std::string_view data, std::string_view lineBreak)
{
    std::string result;
    result.reserve(data.size() + data.size() / 8);
    for (std::size_t start = 0; start < data.size();) {
        const Line line = lineAt(data, start);
        result.append(data.substr(line.start, line.end - line.start));
        if (line.next > line.end)
            result.append(lineBreak);
        start = line.next;
    }
    return result;
}

// The value as it is written: a line break would start a line of its own, so it becomes a blank;
// blanks at the ends or quotes around the value are kept by quoting it.
std::string storedValue(std::string_view text)
{
    std::string value(text);
    const auto isLineBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::ranges::replace_if(value, isLineBreak, ' ');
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

// A relative path would name another file in every working folder: it names none.
bool isAbsolute(const QByteArray &path)
{
    return path.startsWith('/');
}

std::string fileNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1).toStdString();
}

[[noreturn]] void refuseWrite(const QByteArray &path)
{
    throw KestraError("Unable to write to " + fileNameOf(path));
}

[[noreturn]] void refuseBusyWrite(const QByteArray &path, const std::string &lockHolder)
{
    throw IniFileBusy("Unable to write to " + fileNameOf(path) + " while "
        + (lockHolder.empty() ? std::string("another process") : lockHolder) + " holds its lock");
}

} // namespace

IniText::IniText(std::string content)
    : m_content(decodeTextFile(std::move(content)).text)
{
}

std::string IniText::readText(
    std::string_view section, std::string_view key, std::string_view defaultText) const
{
    const Place place = locate(m_content, section, key);
    if (!place.keyLine)
        return cutToShort(std::string(defaultText));
    std::string_view value = trimmed(std::string_view(m_content).substr(
        place.valueStart, place.keyLine->end - place.valueStart));
    if (isQuoted(value))
        value = value.substr(1, value.size() - 2);
    return cutToShort(std::string(value));
}

std::int32_t IniText::readInteger(
    std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    std::string text = readText(section, key, {});
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.replace(0, 2, "$");
    return parseWholeNumber(text).value_or(defaultValue);
}

IniFile::IniFile(QByteArray path, const FileStore &store)
    : m_path(std::move(path))
    , m_store(&store)
{
}

IniText IniFile::read() const
{
    std::string content;
    if (!isAbsolute(m_path) || m_store->read(m_path, content) != FileStore::ReadResult::Read)
        return IniText();
    return IniText(std::move(content));
}

std::string IniFile::readText(
    std::string_view section, std::string_view key, std::string_view defaultText) const
{
    return read().readText(section, key, defaultText);
}

std::int32_t IniFile::readInteger(
    std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    return read().readInteger(section, key, defaultValue);
}

void IniFile::writeText(std::string_view section, std::string_view key, std::string_view text)
{
    IniFileEdit edit(*this);
    edit.writeText(section, key, text);
    edit.commit();
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, integerText(value));
}

IniFileEdit::IniFileEdit(const IniFile &file, std::chrono::milliseconds lockWait)
    : m_path(file.path())
{
    if (!isAbsolute(m_path))
        refuseWrite(m_path);
    ReplacementStart start = file.store().beginReplacement(m_path, lockWait);
    if (!start.replacement) {
        if (start.lockBusy)
            refuseBusyWrite(m_path, start.lockHolder);
        refuseWrite(m_path);
    }
    m_replacement = std::move(start.replacement);
    TextFileContent content = decodeTextFile(m_replacement->content());
    if (content.encoding == TextFileEncoding::Unreadable)
        refuseWrite(m_path);
    m_content = std::move(content.text);
    m_encoding = content.encoding;
}

IniFileEdit::~IniFileEdit() = default;

void IniFileEdit::writeText(std::string_view section, std::string_view key, std::string_view text)
{
    m_content = withValue(m_content, section, key, storedValue(text));
}

void IniFileEdit::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, integerText(value));
}

void IniFileEdit::commit()
{
    // The lock goes with the replacement, whatever happens here.
    const std::unique_ptr<FileReplacement> replacement = std::move(m_replacement);
    if (!replacement)
        return;
    const std::string text
        = encodeTextFile(withLineBreaks(m_content, lineBreakOf(m_content)), m_encoding);
    // The next start would not read a larger file.
    if (text.size() > FileStore::MaximumSize || !replacement->commit(text))
        refuseWrite(m_path);
}

QByteArray settingsFilePath(const QByteArray &accountHome, const QByteArray &fileName)
{
    const QByteArray folder
        = configurationFolder(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"), accountHome);
    return folder.isEmpty() ? fileName : folder + '/' + fileName;
}

QByteArray configurationFolder(
    const QByteArray &xdgConfigHome, const QByteArray &home, const QByteArray &accountHome)
{
    // Relative paths in these variables are ignored, as the rules say: they would name a
    // different folder for every working folder. Read as Latin-1, each byte is one character, so
    // the toolkit's cleaning gives back exactly the bytes it was given.
    const auto absolute = [](const QByteArray &path) {
        return isAbsolute(path) ? QDir::cleanPath(QString::fromLatin1(path)).toLatin1()
                                : QByteArray();
    };
    const QByteArray configured = absolute(xdgConfigHome);
    if (!configured.isEmpty())
        return configured;
    QByteArray homeFolder = absolute(home);
    if (homeFolder.isEmpty())
        homeFolder = absolute(accountHome);
    if (homeFolder.isEmpty())
        return {};
    return homeFolder == "/" ? QByteArrayLiteral("/.config") : homeFolder + "/.config";
}
