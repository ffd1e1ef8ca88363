#pragma once

#include "platform/driveletters.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct BlockDevice;
struct MountEntry;

// What stands behind one drive letter on Linux.
struct MappedDrive
{
    std::string blockName; // kernel name below /sys/block ("fd0", "nvme0n1p2"); empty without one
    std::string deviceNumber; // that device's "major:minor"
    std::filesystem::path sysfsFolder; // that device's folder inside the root folder
    bool floppy = false;
    bool cdRom = false; // an sr* drive, or an iso9660 or udf volume
    bool network = false;
    bool removable = false; // sysfs "removable" of the whole disk
    std::optional<MountedVolume> volume; // nothing for an empty floppy or CD-ROM drive
};

// The drive letters A to Z over this machine's volumes: floppies on A and B, the root file
// system on C, then the other volumes that a path can reach in mount-table order, then CD-ROM
// drives without a disc.
class DriveMap
{
public:
    // From the mounts that a path can reach (reachableMounts) and the block devices.
    DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices);

    // Read afresh from rootFolder, which holds proc/ and sys/; production passes "/".
    static DriveMap read(const std::filesystem::path &rootFolder);

    // The drive at index 0 (A) to 25 (Z); nullptr for a letter without a drive.
    const MappedDrive *drive(int driveIndex) const;

private:
    std::array<std::optional<MappedDrive>, DriveLetterCount> m_drives;
};
