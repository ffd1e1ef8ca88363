// The settings file is untrusted input, and so is what stands at its name. The first byte of an
// input chooses that: a regular file holding the rest of the input, a folder, a pipe, a dangling
// link, a link to a file of the user's own or of another user, a link to itself, a file nobody
// may read, or a file in a folder nobody may write. Whatever it is, each of the window's sixteen
// keys reads as a short text or a whole number (else the default); a save either changes the
// written keys only, or is refused with "Unable to write to Kestra.ini" and leaves everything as
// it was. A file that cannot be read as text (after a UTF-32 byte-order mark, or broken UTF-16
// after a UTF-16 one) reads as empty and is always refused.
#include "fuzzcheck.h"

#include "platform/inifile.h"
#include "platform/kestraerror.h"
#include "platform/linux/linuxfilestore.h"
#include "platform/shortstring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SettingsKey
{
    std::string_view section;
    std::string_view key;
};

// The keys in the order the main window saves them.
constexpr std::array<SettingsKey, 16> SettingsKeys = {{
    {"Color", "Cal"},
    {"Color", "Back"},
    {"Cal", "Height"},
    {"Cal", "Width"},
    {"Form", "Height"},
    {"Form", "Width"},
    {"Form", "Left"},
    {"Form", "Top"},
    {"Form", "CHeight"},
    {"Form", "CWidth"},
    {"Font", "Name"},
    {"Font", "Size"},
    {"Font", "Color"},
    {"Pie", "BackColor"},
    {"Pie", "Color"},
    {"Cal", "Lang"},
}};

enum class Stand : std::uint8_t {
    File,
    Folder,
    Pipe,
    DanglingLink,
    OwnLink,
    ForeignLink,
    LinkLoop,
    UnreadableFile,
    ReadOnlyFolder,
    Count
};

const bool isRoot = geteuid() == 0;

// The sorted names in a folder, without "." and "..".
std::vector<std::string> entryNames(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *listing = opendir(folder.c_str());
    check(listing != nullptr);
    while (const dirent *entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(listing);
    std::ranges::sort(names);
    return names;
}

// The places of one input: a folder holding the name, and one beside it for link targets.
struct Places
{
    Places()
    {
        check(top.isValid());
        folder = top.filePath(QStringLiteral("config"));
        elsewhere = top.filePath(QStringLiteral("elsewhere"));
        folderName = QFile::encodeName(folder).toStdString();
        elsewhereName = QFile::encodeName(elsewhere).toStdString();
        check(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
    }

    // Removes whatever the last input left, even in a folder made read-only: a few entries, one
    // system call each.
    void clear() const
    {
        check(chmod(folderName.c_str(), 0700) == 0);
        for (const std::string &each : {folderName, elsewhereName}) {
            for (const std::string &name : entryNames(each)) {
                const std::string path = each + '/' + name;
                if (unlink(path.c_str()) != 0)
                    check(errno == EISDIR && rmdir(path.c_str()) == 0);
            }
        }
    }

    QString path() const { return folder + QStringLiteral("/Kestra.ini"); }
    QString target() const { return elsewhere + QStringLiteral("/settings.ini"); }

    QTemporaryDir top;
    QString folder;
    QString elsewhere;
    std::string folderName;
    std::string elsewhereName;
};

const Places &places()
{
    static const Places instance;
    return instance;
}

void writeFile(const QString &path, std::string_view content)
{
    QFile out(path);
    check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(out.write(content.data(), qint64(content.size())) == qint64(content.size()));
}

// What stands at the name, when it is a file that can be read; empty for anything else (a folder
// among them, which a standard stream would fail on with an exception).
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the chosen thing at the settings file's name.
void make(Stand stand, std::string_view content)
{
    const Places &at = places();
    const QByteArray path = QFile::encodeName(at.path());
    switch (stand) {
    case Stand::File:
    case Stand::Count:
        writeFile(at.path(), content);
        break;
    case Stand::Folder:
        check(QDir().mkdir(at.path()));
        break;
    case Stand::Pipe:
        check(mkfifo(path.constData(), 0600) == 0);
        break;
    case Stand::DanglingLink:
        check(QFile::link(at.target(), at.path()));
        break;
    case Stand::OwnLink:
    case Stand::ForeignLink:
        writeFile(at.target(), content);
        if (stand == Stand::ForeignLink && isRoot)
            check(chown(QFile::encodeName(at.target()).constData(), 65534, 65534) == 0);
        check(QFile::link(
            stand == Stand::ForeignLink && !isRoot ? QStringLiteral("/etc/passwd") : at.target(),
            at.path()));
        break;
    case Stand::LinkLoop:
        check(QFile::link(at.path(), at.path()));
        break;
    case Stand::UnreadableFile:
        writeFile(at.path(), content);
        check(chmod(path.constData(), 0) == 0);
        break;
    case Stand::ReadOnlyFolder:
        writeFile(at.path(), content);
        check(chmod(at.folderName.c_str(), 0500) == 0);
        break;
    }
}

// The text of a file's bytes: 8-bit text as it is; after a UTF-16 byte-order mark, the UTF-16
// text as UTF-8, or nothing when it is not sound UTF-16; nothing after a UTF-32 mark.
std::optional<std::string> textOf(std::string_view bytes)
{
    const auto mark = [&bytes](std::string_view start) { return bytes.starts_with(start); };
    if (mark({"\xFF\xFE\0\0", 4}) || mark({"\0\0\xFE\xFF", 4}))
        return std::nullopt;
    if (!mark("\xFF\xFE") && !mark("\xFE\xFF"))
        return std::string(bytes);
    const std::string_view units = bytes.substr(2);
    if (units.size() % 2 != 0)
        return std::nullopt;
    QString text(qsizetype(units.size() / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto first = std::uint8_t(units[std::size_t(2 * i)]);
        const auto second = std::uint8_t(units[std::size_t(2 * i + 1)]);
        text[i] = mark("\xFF\xFE") ? QChar(first | second << 8) : QChar(first << 8 | second);
    }
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    return text.toStdString();
}

// Whether a save may replace what stands at the name: a regular file (directly or through a link
// to one of the user's own) that the user may read and write, in a folder the user may write.
bool mayBeReplaced(Stand stand)
{
    switch (stand) {
    case Stand::File:
    case Stand::OwnLink:
    case Stand::Count:
        return true;
    case Stand::UnreadableFile:
    case Stand::ReadOnlyFolder:
        return isRoot;
    default:
        return false;
    }
}

// What a save must leave alone when it is refused: the folders' entries, their kinds and
// permissions, and what they hold or point to.
std::string snapshot()
{
    const Places &at = places();
    std::string state;
    for (const std::string &folder : {at.folderName, at.elsewhereName}) {
        for (const std::string &name : entryNames(folder)) {
            const std::string path = folder + '/' + name;
            struct stat status;
            check(lstat(path.c_str(), &status) == 0);
            state += name + ':' + std::to_string(status.st_mode) + ':'
                + std::to_string(status.st_size) + ':';
            if (S_ISLNK(status.st_mode)) {
                std::array<char, 4096> target {};
                const ssize_t length = readlink(path.c_str(), target.data(), target.size());
                check(length >= 0);
                state.append(target.data(), static_cast<std::size_t>(length));
            } else if (S_ISREG(status.st_mode) && access(path.c_str(), R_OK) == 0) {
                std::ifstream file(path, std::ios::binary);
                state.append(std::istreambuf_iterator<char>(file), {});
            }
            state += ';';
        }
    }
    return state;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

struct KeyReading
{
    std::string text;
    std::int32_t integer = 0;
};

// Every key from one reading of the file, as the window reads them; the file's own reads, which
// read it afresh each time, must agree for the key at askedAlone.
std::array<KeyReading, 16> readAll(const IniFile &file, std::size_t askedAlone)
{
    const IniText text = file.read();
    std::array<KeyReading, 16> readings;
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        const auto [section, key] = SettingsKeys[i];
        readings[i].text = text.readText(section, key, "Error");
        // The maximum counts characters as the display shows them, one for each unreadable byte.
        const std::string &value = readings[i].text;
        check(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).toUcs4().size()
            <= static_cast<qsizetype>(ShortStringMaximum));
        readings[i].integer = text.readInteger(section, key, -1);
        if (i == askedAlone % SettingsKeys.size()) {
            // A second default shows whether the value was read or defaulted.
            const std::int32_t other = text.readInteger(section, key, 7);
            check(readings[i].integer == other || (readings[i].integer == -1 && other == 7));
            check(file.readText(section, key, "Error") == readings[i].text);
            check(file.readInteger(section, key, -1) == readings[i].integer);
        }
    }
    return readings;
}

// Saves a new calendar width and font face in one edit; false when the save is refused.
bool save(const IniFile &file)
{
    try {
        IniFileEdit edit(file);
        edit.writeInteger("Cal", "Width", 640);
        edit.writeText("Font", "Name", " Liberation Sans ");
        edit.commit();
    } catch (const KestraError &error) {
        check(std::string_view(error.what()) == "Unable to write to Kestra.ini");
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    places();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto stand = Stand(data[0] % std::uint8_t(Stand::Count));
    const std::string_view content(reinterpret_cast<const char *>(data + 1), size - 1);
    const Places &at = places();
    at.clear();
    make(stand, content);

    static const LinuxFileStore store;
    const IniFile file(QFile::encodeName(at.path()), store);
    const std::array<KeyReading, 16> before = readAll(file, size);
    // A key whose name is nowhere in what can be read as text can only read as the default.
    // (Opening a pipe to read it would wait for a writer.)
    const std::optional<std::string> text
        = stand == Stand::Pipe ? std::nullopt : textOf(contents(at.path()).toStdString());
    const std::string readable = lowered(text.value_or(std::string()));
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        if (readable.find(lowered(SettingsKeys[i].key)) == std::string::npos) {
            check(before[i].text == "Error");
            check(before[i].integer == -1);
        }
    }

    const std::string untouched = snapshot();
    const bool saved = save(file);
    // A file that is not text is never rewritten.
    check(saved == (mayBeReplaced(stand) && text.has_value()));
    if (!saved) {
        check(snapshot() == untouched);
        return 0;
    }
    if (stand == Stand::OwnLink)
        check(QFileInfo(at.path()).symLinkTarget() == at.target());
    // The written keys read back, the others keep their values.
    const std::array<KeyReading, 16> after = readAll(file, size);
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        const auto [section, key] = SettingsKeys[i];
        if (section == "Cal" && key == "Width")
            check(after[i].integer == 640);
        else if (section == "Font" && key == "Name")
            check(after[i].text == " Liberation Sans ");
        else
            check(after[i].text == before[i].text && after[i].integer == before[i].integer);
    }
    return 0;
}
