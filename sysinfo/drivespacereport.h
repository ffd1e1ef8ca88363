#pragma once

#include <cstdint>
#include <string>

class DriveQueries;

// Units of the drive space report, as the radio buttons "Bytes", "Kb" and "Mb" choose them.
enum SpaceUnitCode : std::uint8_t {
    SpaceUnitBytes = 0,
    SpaceUnitKilobytes = 1,
    SpaceUnitMegabytes = 2,
};

// The free and total space of currentDrive (1 = A) in the unit, followed by the drive's kind:
// "50 Mb/  100Mb Total", "1185.5 Kb/  1423Kb Total is a Floppy disk ", " Invalid Drive ".
// A drive above 26 stands for C; the drive reported on is left in currentDrive.
std::string DriveSpaceText(
    const DriveQueries &queries, std::uint8_t &currentDrive, std::uint8_t unit);

// The free share of the drive in percent; 0 when its size is not positive.
long double DriveFreePercent(const DriveQueries &queries, std::uint8_t drive);

// "Drive " followed by the drive's letter, "Drive C" for 3.
std::string driveCaption(std::uint8_t drive);

// The craps bet that each unit button also sets: 25, 50 or 100.
std::int16_t betAmountOfUnit(std::uint8_t unit);
