/*
 * Builds the texts of the drive panel. DriveSpaceText checks the drive's kind, reads its free
 * bytes once, formats them with the total in the chosen unit and adds a suffix for the kind.
 * DriveFreePercent divides free by total, while driveCaption and betAmountOfUnit map a drive
 * number or a unit to a caption or a bet.
 */
#include "drivespacereport.h"

#include "drivekind.h"

#include "platform/drivequeries.h"
#include "platform/numbertext.h"
#include "platform/shortstring.h"

namespace {

constexpr std::uint8_t LastDrive = 26;
constexpr std::uint8_t DriveC = 3;
constexpr std::int64_t Kilobyte = 1024;
constexpr std::int64_t Megabyte = 1048576;

std::string driveLetter(std::uint8_t drive)
{
    // In ASCII, 'A' is 65, so drive 1 gives "A" and drive 3 gives "C".
    return std::string(1, static_cast<char>(64 + drive));
}

std::string kindSuffix(TDriveKind kind)
{
    switch (kind) {
    case dkRamDisk:
        return " is a Ramdisk ";
    case dkFloppy:
        return " is a Floppy disk ";
    case dkCdRom:
        return " is a CD-ROM";
    default:
        return {};
    }
}

// The free space as the report shows it; the total, read on its own, keeps only whole units.
std::string spaceFigures(
    const DriveQueries &queries, std::uint8_t drive, std::uint8_t unit, std::int64_t free)
{
    switch (unit) {
    case SpaceUnitBytes:
        return integerText(free) + " Bytes/  " + integerText(queries.DiskTotalBytes(drive))
            + " Total";
    case SpaceUnitKilobytes:
        // The free figure keeps a fraction, but the total is cut by integer division: 1457664
        // bytes give 1423 Kb, not 1423.5.
        return FloatText(free / 1024.0) + " Kb/  "
            + integerText(queries.DiskTotalBytes(drive) / Kilobyte) + "Kb Total";
    case SpaceUnitMegabytes:
        return FloatText(free / 1048576.0) + " Mb/  "
            + integerText(queries.DiskTotalBytes(drive) / Megabyte) + "Mb Total";
    // An unknown unit gives no figures, so the text is only the kind's suffix.
    default:
        return {};
    }
}

} // namespace

std::string DriveSpaceText(
    const DriveQueries &queries, std::uint8_t &currentDrive, std::uint8_t unit)
{
    if (currentDrive > LastDrive)
        currentDrive = DriveC;
    const std::uint8_t drive = currentDrive;
    // Drive numbers count from 1 = A, while DriveKind counts from 0.
    const TDriveKind kind = DriveKind(queries, drive - 1);
    if (kind == dkInvalid)
        return " Invalid Drive ";

    const std::int64_t free = queries.DiskFreeBytes(drive);
    std::string text = cutToShort(spaceFigures(queries, drive, unit, free));
    // A negative free size replaces the figures with "Not found Drive" and the letter; the kind's
    // suffix still follows.
    if (free < 0)
        text = "Not found Drive " + driveLetter(drive);
    return cutToShort(text + kindSuffix(kind));
}

long double DriveFreePercent(const DriveQueries &queries, std::uint8_t drive)
{
    const std::int64_t total = queries.DiskTotalBytes(drive);
    // Guards the division: a size of 0 or a negative size gives 0 rather than a division by it.
    if (total <= 0)
        return 0.0L;
    // For example, 52428800 free of 104857600 gives 50.
    return static_cast<long double>(queries.DiskFreeBytes(drive)) / total * 100.0L;
}

std::string driveCaption(std::uint8_t drive)
{
    return "Drive " + driveLetter(drive);
}

std::int16_t betAmountOfUnit(std::uint8_t unit)
{
    switch (unit) {
    case SpaceUnitBytes:
        return 25;
    case SpaceUnitKilobytes:
        return 50;
    default:
        return 100;
    }
}
