#pragma once

#include <cstdint>

class DriveQueries;

// The kind of a drive, as DriveKind sorts it.
enum TDriveKind : std::uint16_t {
    dkInvalid = 0, // no such drive, or its type cannot be told
    dkRemovable = 1, // removable, but not a known floppy type or its parameters cannot be read
    dkFixed = 2,
    dkNetwork = 3,
    dkCdRom = 4,
    dkFloppy = 5,
    dkRamDisk = 6, // fixed, but does not answer as a fixed disk
};

// The kind of the drive at index 0 (A) to 25 (Z); dkInvalid for any other index.
TDriveKind DriveKind(const DriveQueries &queries, int driveIndex);
