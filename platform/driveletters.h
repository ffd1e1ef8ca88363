#pragma once

#include <array>
#include <optional>
#include <string>

// A volume that stands behind a drive letter.
struct MountedVolume
{
    std::string mountPoint; // absolute Linux path, "/" for drive C
    std::string device; // "/dev/sda1", or empty for network and RAM file systems
    std::string fileSystem; // "ext4", "vfat", "nfs4", "tmpfs", ...
};

constexpr int DriveLetterCount = 26;

// The volume behind each letter, A first.
using MountedVolumes = std::array<std::optional<MountedVolume>, DriveLetterCount>;

// Drive letters over the volumes of this machine. Drive numbers run 1 (A) to 26 (Z).
class DriveLetters
{
public:
    virtual ~DriveLetters() = default;
    // The volume mounted at the letter now; nothing for a letter without a volume
    // (no drive, a floppy without a disk, an empty CD drive).
    virtual std::optional<MountedVolume> mountedVolume(int driveNumber) const = 0;
    // Every letter's volume at once, for callers that look through them all.
    virtual MountedVolumes mountedVolumes() const
    {
        MountedVolumes volumes;
        for (int number = 1; number <= DriveLetterCount; ++number)
            volumes[static_cast<std::size_t>(number - 1)] = mountedVolume(number);
        return volumes;
    }
};
