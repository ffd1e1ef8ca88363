#include "linuxdosservices.h"

#include "timedateservice.h"

#include "platform/shortstring.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

extern char **environ;

namespace {

// DOS always has a current drive; C stands in when the working directory is gone.
constexpr int FallbackDriveNumber = 3;
constexpr unsigned long long SectorBytes = 512;
constexpr unsigned long long MostClusters = 65535;
constexpr long NanosecondsPerHundredth = 10'000'000;

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Whether the mount point holds the path (itself or anything below it).
bool holds(const std::string &mountPoint, const std::string &path)
{
    if (mountPoint == "/")
        return path.starts_with('/');
    return path == mountPoint
        || (path.starts_with(mountPoint) && path.size() > mountPoint.size()
            && path[mountPoint.size()] == '/');
}

// The pieces of a text between separators, empty ones included.
template<typename Separates>
std::vector<std::string_view> piecesOf(std::string_view text, Separates separates)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separates(text[i])) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

std::vector<std::string> namesBelow(const std::string &mountPoint, const std::string &path)
{
    const std::string_view below
        = std::string_view(path).substr(mountPoint == "/" ? 0 : mountPoint.size());
    std::vector<std::string> names;
    for (const std::string_view name : piecesOf(below, [](char c) { return c == '/'; })) {
        if (!name.empty())
            names.emplace_back(name);
    }
    return names;
}

std::string joined(const std::vector<std::string> &names, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += separator;
        text += names[i];
    }
    return text;
}

std::string linuxPathOf(const std::string &mountPoint, const std::vector<std::string> &names)
{
    std::string path = mountPoint;
    for (const std::string &name : names) {
        if (!path.ends_with('/'))
            path += '/';
        path += name;
    }
    return path;
}

// The system's answer as std::filesystem::current_path asks for it, without making a path of
// components from it: every directory change asks.
std::optional<std::string> workingDirectory()
{
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    if (!path)
        return std::nullopt;
    return std::string(path.get());
}

bool enterDirectory(const std::string &path)
{
    std::error_code error;
    std::filesystem::current_path(path, error);
    return !error;
}

bool isDirectory(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::tm localTimeOf(const timespec &moment)
{
    std::tm local {};
    localtime_r(&moment.tv_sec, &local);
    return local;
}

bool sameWallTime(const std::tm &a, const std::tm &b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday
        && a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// What mktime reads the broken-down time as under each summer-time hint: one reading per hint,
// so together they hold both readings of an hour shown twice, and where mktime moves a skipped one.
std::vector<std::time_t> mktimeReadings(const std::tm &local)
{
    std::vector<std::time_t> readings;
    for (const int summerTime : {-1, 0, 1}) {
        std::tm candidate = local;
        candidate.tm_isdst = summerTime;
        const std::time_t seconds = std::mktime(&candidate);
        if (seconds != static_cast<std::time_t>(-1))
            readings.push_back(seconds);
    }
    return readings;
}

// The clock value that the local clock shows as the broken-down time. When summer time ends the
// clock shows an hour twice: the reading nearest to now is taken, as the user means the hour
// they are in or the one next to it. Nothing for an hour skipped when summer time begins.
std::optional<std::time_t> momentShowing(const std::tm &local, std::time_t now)
{
    std::optional<std::time_t> nearest;
    for (const std::time_t seconds : mktimeReadings(local)) {
        // A time that does not exist comes back moved by the change of offset.
        if (!sameWallTime(localTimeOf({seconds, 0}), local))
            continue;
        if (!nearest || std::llabs(seconds - now) < std::llabs(*nearest - now))
            nearest = seconds;
    }
    return nearest;
}

// The wall time as a count of seconds, for comparing two of them.
std::time_t wallSeconds(std::tm wall)
{
    return timegm(&wall);
}

// For a time of day the local clock skips: the clock value that shows it moved forward by the
// length of the skip, as mktime reads such a time (02:30 on the morning the clocks jump from
// 02:00 to 03:00 shows 03:30).
std::optional<std::time_t> momentAfterSkip(const std::tm &local)
{
    std::optional<std::time_t> moment;
    std::time_t smallestMove = 0;
    for (const std::time_t seconds : mktimeReadings(local)) {
        const std::time_t move = wallSeconds(localTimeOf({seconds, 0})) - wallSeconds(local);
        if (move > 0 && (!moment || move < smallestMove)) {
            moment = seconds;
            smallestMove = move;
        }
    }
    return moment;
}

ClockWriteOutcome::Result resultOfErrno(int error)
{
    return error == EPERM ? ClockWriteOutcome::NotPermitted : ClockWriteOutcome::Failed;
}

} // namespace

LinuxDosServices::Clock LinuxDosServices::Clock::kernel()
{
    return {[] {
                timespec now {};
                clock_gettime(CLOCK_REALTIME, &now);
                return now;
            },
        [](const timespec &moment) -> ClockWriteOutcome {
            if (clock_settime(CLOCK_REALTIME, &moment) == 0)
                return {ClockWriteOutcome::Set, {}};
            const int error = errno;
            return {resultOfErrno(error), std::generic_category().message(error)};
        }};
}

LinuxDosServices::Clock LinuxDosServices::Clock::withTimeService(
    Clock direct, std::function<QDBusConnection()> bus)
{
    const auto write = [direct, bus](const timespec &moment) {
        ClockWriteOutcome outcome = direct.write(moment);
        if (outcome.result != ClockWriteOutcome::NotPermitted)
            return outcome;
        using namespace std::chrono;
        const sys_time<microseconds> asked {
            duration_cast<microseconds>(seconds(moment.tv_sec) + nanoseconds(moment.tv_nsec))};
        return TimeDateService(bus()).setClock(asked);
    };
    return {direct.read, write};
}

LinuxDosServices::Clock LinuxDosServices::Clock::system()
{
    // The bus is reached only when the process may not set the clock itself.
    return withTimeService(kernel(), [] { return QDBusConnection::systemBus(); });
}

LinuxDosServices::LinuxDosServices(const DriveLetters &drives, Clock clock)
    : m_drives(drives)
    , m_clock(std::move(clock))
{
}

DosVersion LinuxDosServices::versionOfRelease(std::string_view release)
{
    DosVersion version;
    const char *end = release.data() + release.size();
    const auto major = std::from_chars(release.data(), end, version.major);
    if (major.ec != std::errc {})
        return {};
    if (major.ptr == end || *major.ptr != '.'
        || std::from_chars(major.ptr + 1, end, version.minor).ec != std::errc {})
        version.minor = 0;
    return version;
}

DosVersion LinuxDosServices::version() const
{
    utsname names {};
    if (uname(&names) != 0)
        return {};
    return versionOfRelease(names.release);
}

DosDate LinuxDosServices::date() const
{
    const std::tm local = localTimeOf(m_clock.read());
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool LinuxDosServices::setDate(int year, int month, int day)
{
    using namespace std::chrono;
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31)
        return refuseClockWrite(ClockWriteOutcome::NotATime);
    const std::chrono::month monthOfYear {static_cast<unsigned>(month)};
    const std::chrono::day dayOfMonth {static_cast<unsigned>(day)};
    if (!year_month_day {std::chrono::year {year}, monthOfYear, dayOfMonth}.ok())
        return refuseClockWrite(ClockWriteOutcome::NotATime);
    const timespec now = m_clock.read();
    std::tm local = localTimeOf(now);
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    return writeClock(local, now.tv_nsec, now);
}

DosTime LinuxDosServices::time() const
{
    const timespec now = m_clock.read();
    const std::tm local = localTimeOf(now);
    return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
        static_cast<int>(now.tv_nsec / NanosecondsPerHundredth)};
}

bool LinuxDosServices::setTime(int hour, int minute, int second, int hundredths)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || hundredths < 0 || hundredths > 99)
        return refuseClockWrite(ClockWriteOutcome::NotATime);
    const timespec now = m_clock.read();
    std::tm local = localTimeOf(now);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    return writeClock(local, hundredths * NanosecondsPerHundredth, now);
}

bool LinuxDosServices::writeClock(const std::tm &local, long nanoseconds, const timespec &now)
{
    // A date or a time of day that lands where the clocks skip ahead when summer time begins
    // moves on by the skip, as the clocks themselves do.
    std::optional<std::time_t> seconds = momentShowing(local, now.tv_sec);
    if (!seconds)
        seconds = momentAfterSkip(local);
    if (!seconds)
        return refuseClockWrite(ClockWriteOutcome::NoSuchLocalTime);
    m_lastClockWrite = m_clock.write({*seconds, nanoseconds});
    return m_lastClockWrite.result == ClockWriteOutcome::Set;
}

bool LinuxDosServices::refuseClockWrite(ClockWriteOutcome::Result why)
{
    m_lastClockWrite = {why, {}};
    return false;
}

DosDiskFreeSpace LinuxDosServices::diskFreeSpaceOf(
    unsigned long long totalBytes, unsigned long long freeBytes)
{
    const unsigned long long totalSectors = totalBytes / SectorBytes;
    unsigned long long sectorsPerCluster = 1;
    while (sectorsPerCluster < 64 && totalSectors / sectorsPerCluster > MostClusters)
        sectorsPerCluster *= 2;
    const auto clusters = [sectorsPerCluster](unsigned long long bytes) {
        return static_cast<std::uint16_t>(
            std::min(bytes / SectorBytes / sectorsPerCluster, MostClusters));
    };
    DosDiskFreeSpace space;
    space.sectorsPerCluster = static_cast<std::uint16_t>(sectorsPerCluster);
    space.bytesPerSector = static_cast<std::uint16_t>(SectorBytes);
    space.totalClusters = clusters(totalBytes);
    space.freeClusters = clusters(freeBytes);
    return space;
}

DosDiskFreeSpace LinuxDosServices::diskFreeSpace() const
{
    // The drive that currentDrive names, the stand-in included, so that the current directory
    // and its space are never read from two different drives.
    const std::optional<MountedVolume> volume = m_drives.mountedVolume(currentDrive() + 1);
    if (!volume)
        return {};
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(volume->mountPoint, error);
    if (error)
        return {};
    return diskFreeSpaceOf(space.capacity, space.available);
}

std::vector<LinuxDosServices::Drive> LinuxDosServices::mountedDrives() const
{
    std::vector<Drive> drives;
    drives.reserve(DriveLetterCount);
    MountedVolumes volumes = m_drives.mountedVolumes();
    for (int number = 1; number <= DriveLetterCount; ++number) {
        if (auto &volume = volumes[static_cast<std::size_t>(number - 1)]) {
            std::string mountPoint = std::move(volume->mountPoint);
            while (mountPoint.size() > 1 && mountPoint.ends_with('/'))
                mountPoint.pop_back();
            drives.push_back({number, std::move(mountPoint)});
        }
    }
    return drives;
}

std::optional<LinuxDosServices::DrivePath> LinuxDosServices::locate(
    const std::string &linuxPath, const std::vector<Drive> &drives) const
{
    const Drive *best = nullptr;
    for (const Drive &drive : drives) {
        if (holds(drive.mountPoint, linuxPath)
            && (!best || drive.mountPoint.size() > best->mountPoint.size()))
            best = &drive;
    }
    if (!best)
        return std::nullopt;
    return DrivePath {*best, namesBelow(best->mountPoint, linuxPath)};
}

std::optional<LinuxDosServices::DrivePath> LinuxDosServices::workingDrivePath() const
{
    const std::optional<std::string> working = workingDirectory();
    if (!working)
        return std::nullopt;
    return locate(*working, mountedDrives());
}

int LinuxDosServices::currentDrive() const
{
    const std::optional<DrivePath> working = workingDrivePath();
    return (working ? working->drive.number : FallbackDriveNumber) - 1;
}

std::vector<std::string> LinuxDosServices::directoryParts(
    int driveNumber, const std::optional<DrivePath> &working) const
{
    if (working && working->drive.number == driveNumber)
        return working->parts;
    const auto remembered = m_rememberedDirectories.find(driveNumber);
    return remembered == m_rememberedDirectories.end() ? std::vector<std::string> {}
                                                       : remembered->second;
}

std::optional<std::string> LinuxDosServices::currentDirectory(int driveNumber) const
{
    if (driveNumber < 1 || driveNumber > DriveLetterCount || !m_drives.mountedVolume(driveNumber))
        return std::nullopt;
    return joined(directoryParts(driveNumber, workingDrivePath()), '\\');
}

void LinuxDosServices::selectDrive(int drive)
{
    const int number = drive + 1;
    if (number < 1 || number > DriveLetterCount)
        return;
    const std::optional<MountedVolume> volume = m_drives.mountedVolume(number);
    if (!volume)
        return;
    const std::optional<DrivePath> working = workingDrivePath();
    if (working && working->drive.number == number)
        return;
    const std::vector<std::string> parts = directoryParts(number, working);
    if (!enterDirectory(linuxPathOf(volume->mountPoint, parts))
        && !enterDirectory(volume->mountPoint))
        return;
    if (working)
        m_rememberedDirectories[working->drive.number] = working->parts;
}

bool LinuxDosServices::changeDirectory(const std::string &path)
{
    const std::optional<DrivePath> working = workingDrivePath();
    // DOS reads the path up to its first NUL; so does the system, which must see the same names.
    std::string_view rest = std::string_view(path).substr(0, path.find('\0'));
    const int current = working ? working->drive.number : FallbackDriveNumber;
    int number = current;
    // A drive before a colon in the second character, which may be the third byte or later.
    if (characterSlice(rest, 1, 1) == ":") {
        const std::string_view first = characterSlice(rest, 0, 1);
        const char letter = first.size() == 1 ? static_cast<char>(first.front() & ~0x20) : '\0';
        if (letter < 'A' || letter > 'Z')
            return false;
        number = letter - 'A' + 1;
        rest.remove_prefix(first.size() + 1);
    }
    const std::optional<MountedVolume> volume = m_drives.mountedVolume(number);
    if (rest.empty() || !volume)
        return false;

    std::vector<std::string> parts;
    if (isSeparator(rest.front()))
        rest.remove_prefix(1);
    else
        parts = directoryParts(number, working);
    // Names are resolved here, so ".." never climbs above the drive's root.
    for (const std::string_view name : piecesOf(rest, isSeparator)) {
        if (name == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!name.empty() && name != ".") {
            parts.emplace_back(name);
        }
    }

    const std::string target = linuxPathOf(volume->mountPoint, parts);
    if (!isDirectory(target))
        return false;
    if (number == current)
        return enterDirectory(target);
    m_rememberedDirectories[number] = parts;
    return true;
}

std::string LinuxDosServices::dosSearchPath(std::string_view linuxSearchPath) const
{
    const std::vector<Drive> drives = mountedDrives();
    std::vector<std::string> entries;
    for (const std::string_view piece :
        piecesOf(linuxSearchPath, [](char c) { return c == ':'; })) {
        const std::string directory {piece};
        if (const std::optional<DrivePath> place = locate(directory, drives)) {
            entries.push_back(
                std::string {static_cast<char>('A' + place->drive.number - 1), ':', '\\'}
                + joined(place->parts, '\\'));
        } else {
            // A relative entry stays relative, with DOS separators.
            std::string relative = directory;
            std::replace(relative.begin(), relative.end(), '/', '\\');
            entries.push_back(relative);
        }
    }
    return joined(entries, ';');
}

std::vector<std::string> LinuxDosServices::environment() const
{
    std::vector<std::string> entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        std::string_view text = *entry;
        if (text.starts_with("PATH="))
            entries.push_back("PATH=" + dosSearchPath(text.substr(5)));
        else
            entries.emplace_back(text);
    }
    return entries;
}
