#pragma once

#include "platform/driveletters.h"

#include <map>
#include <optional>
#include <string>

// A drive-letter map that a test sets up: drive number (1 = A) to mount point.
class FakeDosDriveLetters : public DriveLetters
{
public:
    std::map<int, std::string> mountPoints;

    std::optional<MountedVolume> mountedVolume(int driveNumber) const override
    {
        const auto found = mountPoints.find(driveNumber);
        if (found == mountPoints.end())
            return std::nullopt;
        return MountedVolume {found->second, {}, "ext4"};
    }

    // One pass over the letters the test set up, not a search for each of the 26.
    MountedVolumes mountedVolumes() const override
    {
        MountedVolumes volumes;
        for (const auto &[number, mountPoint] : mountPoints) {
            if (number >= 1 && number <= DriveLetterCount)
                volumes[static_cast<std::size_t>(number - 1)]
                    = MountedVolume {mountPoint, {}, "ext4"};
        }
        return volumes;
    }
};
