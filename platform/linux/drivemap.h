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

// Whether a file system lives in memory: gone with the machine's power, like a DOS RAM disk.
// rootfs is the kernel's first root, a ramfs or tmpfs.
bool isMemoryBacked(const std::string &fileSystem);

// The drive letters A to Z over this machine's volumes: floppies on A and B, the root file
// system on C, then the other volumes that a path can reach in mount-table order, then CD-ROM
// drives without a disc.
//
// Once given, a letter keeps its volume: a map made after a change from the one before keeps
// every volume that is still there on its letter, and gives a volume that comes back to where it
// was mounted (a CD-ROM drive: whatever disc is in it) its letter again. Meanwhile its letter
// reads as its drive without a disk. A new volume takes the first letter never given; when none
// is left, the first letter whose volume is away.
class DriveMap
{
public:
    // The letters as they are given at first, from the mounts that a path can reach
    // (reachableMounts) and the block devices.
    DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices);
    // The letters after the mounts or the devices changed, the letters of before kept.
    DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices,
        const DriveMap &before);

    // Read afresh from rootFolder, which holds proc/ and sys/; production passes "/".
    static DriveMap read(const std::filesystem::path &rootFolder);

    // The drive at index 0 (A) to 25 (Z); nullptr for a letter without a drive.
    const MappedDrive *drive(int driveIndex) const;

private:
    DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices,
        const DriveMap *before);

    std::array<std::optional<MappedDrive>, DriveLetterCount> m_drives;
    // What each letter from D was given to (see volumeKey in the source); kept while the volume is
    // away, empty for a letter never given.
    std::array<std::string, DriveLetterCount> m_volumeKeys;
};
