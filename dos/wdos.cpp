/*
 * Backs TDos's properties with the DosServices it is given. The DOS-backed getters ask DOS on each
 * read and format the answer as short text; their setters read numbers at fixed character
 * positions and pass them on. Text crosses between QString and UTF-8 bytes through bytesOf and
 * textOf, cut by cutToShort to each property's maximum. The shell settings are only stored.
 */
#include "wdos.h"

#include "wholenumberconversion.h"

#include "platform/numbertext.h"
#include "platform/shortstring.h"

#include <QList>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace {

// Decimal text filled on the left with "0" up to the width; a longer text stays whole.
std::string zeroFilled(int value, std::size_t width)
{
    // zeroFilled(7, 2) gives "07"; zeroFilled(1994, 2) stays "1994".
    std::string text = integerText(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// Characters first..first+count-1 (counted from 1); shorter or empty past the end.
std::string field(const std::string &text, std::size_t first, std::size_t count)
{
    // Turns the 1-based first into the 0-based start characterSlice takes: field("03/07/1994", 4,
    // 2) is "07".
    return std::string(characterSlice(text, first - 1, count));
}

int fieldNumber(const std::string &text, std::size_t first, std::size_t count)
{
    // Throws KestraError through convertWholeNumber when the field is not a whole number, empty
    // fields included.
    return convertWholeNumber(field(text, first, count));
}

std::string bytesOf(const QString &text, std::size_t maximum)
{
    return cutToShort(text.toUtf8().toStdString(), maximum);
}

QString textOf(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

char asciiUpper(char c)
{
    // Only ASCII letters change, so the environment names compare alike whatever the locale.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The drive that a character before a colon names, 0 = A: bit 5 cleared upper-cases a letter,
// and the drive register holds one byte. A character beyond the one-byte character set, whose
// low byte might name a drive, names none.
std::optional<int> driveNamedBy(std::string_view character)
{
    const QList<uint> codes
        = QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size())).toUcs4();
    if (codes.size() != 1 || codes.front() > 0xFF)
        return std::nullopt;
    // Example: 'c' is 0x63, masked to 0x43 ('C'), minus 'A' gives drive 2; a digit such as '1'
    // gives (0x11 - 0x41) & 0xFF = 208.
    return ((static_cast<int>(codes.front()) & 0xDF) - 'A') & 0xFF;
}

} // namespace

TDos::TDos(DosServices *dos, QObject *owner)
    : QObject(owner)
    , m_dos(dos)
{
    // The check runs only in debug builds; every DOS-backed property dereferences m_dos.
    Q_ASSERT(dos);
}

QString TDos::Processor() const
{
    return textOf(m_processor);
}

void TDos::setProcessor(const QString &text)
{
    m_processor = bytesOf(text, PathStrMaximum);
}

QString TDos::CommandLine() const
{
    return textOf(m_commandLine);
}

void TDos::setCommandLine(const QString &text)
{
    m_commandLine = bytesOf(text, CommandLineMaximum);
}

QString TDos::OSVersion() const
{
    const DosVersion version = m_dos->version();
    // Version 6.22 reads "6.22", cut to six characters.
    return textOf(cutToShort(
        integerText(version.major) + "." + integerText(version.minor), OSVersionMaximum));
}

void TDos::setOSVersion(const QString &text)
{
    m_osVersionSlot = bytesOf(text, OSVersionMaximum);
}

QString TDos::CurrentDir() const
{
    // currentDrive counts from 0 and currentDirectory from 1 (1 = A), so drive 2 becomes 3 and the
    // text starts "C:\".
    const int driveNumber = m_dos->currentDrive() + 1;
    std::string text {static_cast<char>(driveNumber + 64), ':', '\\'};
    if (const std::optional<std::string> directory = m_dos->currentDirectory(driveNumber))
        text += *directory;
    return textOf(cutToShort(text, PathStrMaximum));
}

void TDos::setCurrentDir(const QString &value)
{
    const std::string text = bytesOf(value, PathStrMaximum);
    // An empty text changes neither drive nor directory.
    if (text.empty())
        return;
    // DOS sees the text only up to its first NUL.
    const std::string terminated = text.substr(0, text.find('\0'));
    // Characters, not bytes: a letter outside ASCII takes more than one.
    if (characterSlice(terminated, 1, 1) == ":") {
        const std::optional<int> drive = driveNamedBy(characterSlice(terminated, 0, 1));
        if (!drive)
            return;
        // A refused drive leaves currentDrive unchanged, and the directory is then left alone;
        // text like "D:" only selects the drive.
        m_dos->selectDrive(*drive);
        if (m_dos->currentDrive() != *drive)
            return;
        if (characterCount(terminated) == 2)
            return;
    }
    m_dos->changeDirectory(cutToShort(terminated, 79));
}

std::string TDos::environmentValue(const std::string &name) const
{
    const std::size_t length = name.size();
    for (const std::string &entry : m_dos->environment()) {
        // The scan stops at the first empty entry, as at the end of a DOS environment.
        if (entry.empty())
            break;
        // The name must be followed directly by '=': for "PATH", "Path=C:\DOS" matches, case
        // aside, and yields "C:\DOS".
        if (entry.size() <= length || entry[length] != '=')
            continue;
        bool same = true;
        for (std::size_t i = 0; i < length && same; ++i)
            same = asciiUpper(entry[i]) == asciiUpper(name[i]);
        if (same)
            return cutToShort(entry.substr(length + 1), ShortStringMaximum);
    }
    return {};
}

QString TDos::Prompt() const
{
    return textOf(cutToShort(environmentValue("PROMPT"), PathStrMaximum));
}

QString TDos::Path() const
{
    return textOf(cutToShort(environmentValue("PATH"), PathStrMaximum));
}

qint32 TDos::driveBytes(bool freeOnly) const
{
    const DosDiskFreeSpace space = m_dos->diskFreeSpace();
    // An invalid drive reads as -1 for both sizes.
    if (space.sectorsPerCluster == DosDiskFreeSpace::InvalidDrive)
        return -1;
    // The arithmetic of the original registers: 16-bit bytes per cluster, then a 16 x 16 bit
    // product in 32 bits read as signed.
    const auto bytesPerCluster
        = static_cast<std::uint16_t>(space.sectorsPerCluster * space.bytesPerSector);
    const std::uint32_t clusters = freeOnly ? space.freeClusters : space.totalClusters;
    // Example: 8 sectors of 512 bytes give 4096; 4096 x 600000 clusters = 2457600000, read as
    // -1837367296. A cluster of 64 x 1024 bytes wraps to 0.
    return static_cast<qint32>(static_cast<std::uint32_t>(bytesPerCluster) * clusters);
}

qint32 TDos::DiskSpace() const
{
    return driveBytes(false);
}

qint32 TDos::FreeSpace() const
{
    return driveBytes(true);
}

QString TDos::DOSDate() const
{
    const DosDate date = m_dos->date();
    // Reads as "MM/DD/YYYY", e.g. "03/07/1994".
    return textOf(cutToShort(
        zeroFilled(date.month, 2) + "/" + zeroFilled(date.day, 2) + "/" + zeroFilled(date.year, 4),
        DOSDateMaximum));
}

void TDos::setDOSDate(const QString &value)
{
    const std::string text = bytesOf(value, DOSDateMaximum);
    const int month = fieldNumber(text, 1, 2);
    const int day = fieldNumber(text, 4, 2);
    // Separators are not checked. "03/07/1994" gives 3, 7, 1994; a shorter text such as "03/07/94"
    // passes 94 as the year unchanged.
    const int year = characterCount(text) == 10 ? fieldNumber(text, 7, 4) : fieldNumber(text, 7, 2);
    m_dos->setDate(year, month, day);
}

QString TDos::DOSTime() const
{
    const DosTime time = m_dos->time();
    // Reads as "HH:MM:SS.hh", eleven characters.
    return textOf(cutToShort(zeroFilled(time.hour, 2) + ":" + zeroFilled(time.minute, 2) + ":"
            + zeroFilled(time.second, 2) + "." + zeroFilled(time.hundredths, 2),
        DOSTimeMaximum));
}

void TDos::setDOSTime(const QString &value)
{
    const std::string text = bytesOf(value, DOSTimeMaximum);
    const int hour = fieldNumber(text, 1, 2);
    const int minute = fieldNumber(text, 4, 2);
    const int second = fieldNumber(text, 7, 2);
    // Hundredths are read only from a full eleven-character text: "13:05:09" gives 13, 5, 9 and 0.
    const int hundredths = characterCount(text) == 11 ? fieldNumber(text, 10, 2) : 0;
    m_dos->setTime(hour, minute, second, hundredths);
}

bool TDos::CtrlBreak() const
{
    return m_dos->ctrlBreak();
}

void TDos::setCtrlBreak(bool on)
{
    m_dos->setCtrlBreak(on);
}

bool TDos::Verify() const
{
    return m_dos->verify();
}

void TDos::setVerify(bool on)
{
    m_dos->setVerify(on);
}
