#pragma once

#include "platform/driveletters.h"

#include <filesystem>
#include <memory>

class LiveDriveMap;

// The drive letters of DriveMap, from the drive map shared by everyone who asks about the same
// root folder.
class LinuxDriveLetters : public DriveLetters
{
public:
    // rootFolder holds proc/ and sys/; production passes "/".
    explicit LinuxDriveLetters(const std::filesystem::path &rootFolder = "/");

    std::optional<MountedVolume> mountedVolume(int driveNumber) const override;
    MountedVolumes mountedVolumes() const override;

private:
    std::shared_ptr<LiveDriveMap> m_map;
};
