/*
 * Sorts a drive index into a TDriveKind by the drive type that the queries report. Only removable
 * and fixed drives have their device parameters read; the device type then tells a floppy from
 * other removable media, and a fixed disk from a RAM disk.
 */
#include "drivekind.h"

#include "platform/drivequeries.h"

namespace {

constexpr std::uint8_t FixedDiskDeviceType = 5;

bool isFloppyDeviceType(std::uint8_t deviceType)
{
    switch (deviceType) {
    case 0: // 320/360 KB
    case 1: // 1.2 MB
    case 2: // 720 KB
    case 3: // 8-inch single density
    case 4: // 8-inch double density
    case 7: // 1.44 MB
    case 8: // read/write optical, reported as a floppy
    case 9: // 2.88 MB
        return true;
    default:
        return false;
    }
}

} // namespace

TDriveKind DriveKind(const DriveQueries &queries, int driveIndex)
{
    // The range check comes before any query, so an index outside A to Z never reaches the
    // queries.
    if (driveIndex < 0 || driveIndex > 25)
        return dkInvalid;
    TDeviceParams params;
    switch (queries.GetDriveType(driveIndex)) {
    case DriveType::Remote:
        // A remote drive that answers as a CD-ROM is a CD-ROM; otherwise it counts as a network
        // drive.
        return queries.IsCdRomDrive(driveIndex) ? dkCdRom : dkNetwork;
    case DriveType::Removable:
        if (!queries.GetDeviceParams(driveIndex, params))
            return dkRemovable;
        return isFloppyDeviceType(params.deviceType) ? dkFloppy : dkRemovable;
    case DriveType::Fixed:
        if (queries.GetDeviceParams(driveIndex, params) && params.deviceType == FixedDiskDeviceType)
            return dkFixed;
        // A fixed drive whose parameters cannot be read, or whose device type is not 5, counts as
        // a RAM disk.
        return dkRamDisk;
    default:
        return dkInvalid;
    }
}
