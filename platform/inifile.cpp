#include "inifile.h"

#include "kestraerror.h"
#include "numbertext.h"
#include "shortstring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A file descriptor, closed when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {
    }
    Descriptor(Descriptor &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

std::string encodedPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A relative path would name another file in every working folder: it names none.
bool isAbsolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

enum class FileState { Missing, Read, Unusable };

// Reads an open file whole when it is a regular file of a settings file's size. Opened without
// blocking, a pipe under the name can never hold the program up.
FileState readRegularFile(const Descriptor &file, std::string &content)
{
    struct stat status = {};
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > MaximumFileSize)
        return FileState::Unusable;
    content.clear();
    // Ask for what the file holds and a little more, to notice a file that grows meanwhile.
    std::string buffer(std::size_t(status.st_size) + 4096, '\0');
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FileState::Unusable;
        if (count == 0)
            return FileState::Read;
        content.append(buffer.data(), std::size_t(count));
        if (content.size() > std::size_t(MaximumFileSize))
            return FileState::Unusable;
    }
}

FileState loadFile(const QString &path, std::string &content)
{
    if (!isAbsolute(path))
        return FileState::Missing;
    const Descriptor file(
        ::open(encodedPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen())
        return errno == ENOENT ? FileState::Missing : FileState::Unusable;
    return readRegularFile(file, content);
}

[[noreturn]] void refuseWrite(const QString &path)
{
    throw KestraError("Unable to write to " + QFileInfo(path).fileName().toStdString());
}

Descriptor openFolder(const std::string &path)
{
    return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Waits for the folder's lock, as long as another Kestra can take to save. A file system without
// locks (some network ones) leaves the folder unlocked: the replacement itself stays whole.
bool lockFolder(const Descriptor &folder)
{
    constexpr auto Pause = std::chrono::milliseconds(5);
    constexpr int Tries = 1000; // 5 s
    for (int i = 0; i < Tries; ++i) {
        if (flock(folder.get(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        std::this_thread::sleep_for(Pause);
    }
    return false;
}

// A new file beside the target whose name no other file has: <target>.XXXXXX.
Descriptor createTemporary(const Descriptor &folder, const std::string &target, std::string &name)
{
    static constexpr std::string_view Letters
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(Letters.size()))];
        Descriptor file(::openat(folder.get(), name.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.isOpen() || errno != EEXIST)
            return file;
    }
    return {};
}

bool writeAll(const Descriptor &file, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t count = ::write(file.get(), data.data(), data.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data.remove_prefix(std::size_t(count));
    }
    return true;
}

// The new file takes the owner and mode of the one it replaces. Root must hand the file back to
// its owner, or the owner could no longer save; anyone else cannot give a file away, and a file
// of their own is no harm.
bool keepOwnerAndMode(const Descriptor &file, const struct stat &replaced)
{
    struct stat made = {};
    if (fstat(file.get(), &made) != 0)
        return false;
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)
        && fchown(file.get(), replaced.st_uid, replaced.st_gid) != 0 && geteuid() == 0)
        return false;
    return fchmod(file.get(), replaced.st_mode & 07777) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

std::string IniFile::readText(
    std::string_view section, std::string_view key, std::string_view defaultText) const
{
    std::string data;
    if (loadFile(m_path, data) != FileState::Read)
        return cutToShort(std::string(defaultText));
    const Place place = locate(data, section, key);
    if (!place.keyLine)
        return cutToShort(std::string(defaultText));
    std::string_view value = trimmed(
        std::string_view(data).substr(place.valueStart, place.keyLine->end - place.valueStart));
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
    IniFileEdit edit(*this);
    edit.writeText(section, key, text);
    edit.commit();
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, integerText(value));
}

struct IniFileEdit::Session
{
    QString path;
    // The folder of the path: locked for the whole edit.
    Descriptor folder;
    // Where the replaced file lives: the same folder, or the one a link leads to.
    Descriptor linkedFolder;
    std::string targetName;
    // The file that is replaced, when there is one.
    std::optional<struct stat> replaced;
    std::string content;

    const Descriptor &targetFolder() const { return linkedFolder.isOpen() ? linkedFolder : folder; }
    bool followLink();
    bool readReplaced();
};

// Follows the link at the path to the file it names, which must be a regular file of the user
// the program runs as.
bool IniFileEdit::Session::followLink()
{
    char *resolved = ::realpath(encodedPath(path).c_str(), nullptr);
    if (!resolved)
        return false; // dangling, or a loop
    const std::string target(resolved);
    std::free(resolved);
    struct stat status = {};
    if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_uid != geteuid())
        return false;
    const std::size_t slash = target.rfind('/');
    linkedFolder = openFolder(slash == 0 ? std::string("/") : target.substr(0, slash));
    targetName = target.substr(slash + 1);
    // The file found in that folder must be the one just checked.
    struct stat entry = {};
    if (!linkedFolder.isOpen()
        || fstatat(linkedFolder.get(), targetName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(entry, status))
        return false;
    replaced = entry;
    return true;
}

// Reads the file to be replaced, which the user must be allowed to write.
bool IniFileEdit::Session::readReplaced()
{
    const int where = targetFolder().get();
    if (faccessat(where, targetName.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    const Descriptor file(::openat(
        where, targetName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat status = {};
    return file.isOpen() && fstat(file.get(), &status) == 0 && sameFile(status, *replaced)
        && readRegularFile(file, content) == FileState::Read;
}

IniFileEdit::IniFileEdit(const IniFile &file)
    : m_session(std::make_unique<Session>())
{
    Session &session = *m_session;
    session.path = file.path();
    if (!isAbsolute(session.path))
        refuseWrite(session.path);
    const QFileInfo info(session.path);
    if (!QDir().mkpath(info.absolutePath()))
        refuseWrite(session.path);
    session.folder = openFolder(encodedPath(info.absolutePath()));
    if (!session.folder.isOpen() || !lockFolder(session.folder))
        refuseWrite(session.path);

    session.targetName = encodedPath(info.fileName());
    struct stat entry = {};
    if (fstatat(session.folder.get(), session.targetName.c_str(), &entry, AT_SYMLINK_NOFOLLOW)
        != 0) {
        if (errno != ENOENT)
            refuseWrite(session.path);
        return; // a new file
    }
    if (S_ISLNK(entry.st_mode)) {
        if (!session.followLink())
            refuseWrite(session.path);
    } else if (S_ISREG(entry.st_mode)) {
        session.replaced = entry;
    } else {
        refuseWrite(session.path);
    }
    if (!session.readReplaced())
        refuseWrite(session.path);
}

IniFileEdit::~IniFileEdit() = default;

void IniFileEdit::writeText(std::string_view section, std::string_view key, std::string_view text)
{
    m_session->content = withValue(m_session->content, section, key, storedValue(text));
}

void IniFileEdit::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeText(section, key, integerText(value));
}

void IniFileEdit::commit()
{
    // The lock goes with the session, whatever happens here.
    const std::unique_ptr<Session> session = std::move(m_session);
    if (!session)
        return;
    const Descriptor &folder = session->targetFolder();
    std::string temporaryName;
    const Descriptor temporary = createTemporary(folder, session->targetName, temporaryName);
    if (!temporary.isOpen())
        refuseWrite(session->path);
    const bool written = (!session->replaced || keepOwnerAndMode(temporary, *session->replaced))
        && writeAll(temporary, session->content) && fsync(temporary.get()) == 0
        && renameat(folder.get(), temporaryName.c_str(), folder.get(), session->targetName.c_str())
            == 0;
    if (!written) {
        unlinkat(folder.get(), temporaryName.c_str(), 0);
        refuseWrite(session->path);
    }
    // The rename reaches the disk with the folder. The file is replaced by now either way; a
    // file system that cannot sync a folder keeps it as well as it can.
    fsync(folder.get());
}

QString settingsFilePath(const QString &fileName)
{
    const QString folder
        = configurationFolder(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"), accountHomeFolder());
    return folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
}

QString configurationFolder(
    const QByteArray &xdgConfigHome, const QByteArray &home, const QString &accountHome)
{
    // Relative paths in these variables are ignored, as the rules say: they would name a
    // different folder for every working folder.
    const auto absolute
        = [](const QString &path) { return isAbsolute(path) ? QDir::cleanPath(path) : QString(); };
    const QString configured = absolute(QFile::decodeName(xdgConfigHome));
    if (!configured.isEmpty())
        return configured;
    QString homeFolder = absolute(QFile::decodeName(home));
    if (homeFolder.isEmpty())
        homeFolder = absolute(accountHome);
    if (homeFolder.isEmpty())
        return {};
    return homeFolder == QLatin1String("/") ? QStringLiteral("/.config")
                                            : homeFolder + QStringLiteral("/.config");
}

QString accountHomeFolder()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? QFile::decodeName(found->pw_dir) : QString();
}
