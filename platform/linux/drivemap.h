#pragma once

#include "platform/driveletters.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

// What stands behind one drive letter on Linux.
struct MappedDrive
{
    std::string blockName; // kernel name below /sys/block ("fd0", "nvme0n1p2"); empty without one
    std::filesystem::path sysfsFolder; // that device's folder inside the root folder
    bool floppy = false;
    bool cdRom = false; // an sr* drive, or an iso9660 or udf volume
    bool network = false;
    bool removable = false; // sysfs "removable" of the whole disk
    std::optional<MountedVolume> volume; // nothing for an empty floppy or CD-ROM drive
};

// The drive letters A to Z over this machine's volumes, read afresh from the mount table and
// the block devices: floppies on A and B, the root file system on C, then the other volumes
// in mount-table order, then CD-ROM drives without a disc.
class DriveMap
{
public:
    // rootFolder holds proc/ and sys/; production passes "/".
    static DriveMap read(const std::filesystem::path &rootFolder);

    // The drive at index 0 (A) to 25 (Z); nullptr for a letter without a drive.
    const MappedDrive *drive(int driveIndex) const;

private:
    std::array<std::optional<MappedDrive>, 26> m_drives;
};
