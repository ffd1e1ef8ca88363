#pragma once

#include "platform/driveletters.h"

#include <filesystem>

// The drive letters of DriveMap, read afresh for every query.
class LinuxDriveLetters : public DriveLetters
{
public:
    // rootFolder holds proc/ and sys/; production passes "/".
    explicit LinuxDriveLetters(std::filesystem::path rootFolder = "/");

    std::optional<MountedVolume> mountedVolume(int driveNumber) const override;
    // From one reading of the mount table.
    MountedVolumes mountedVolumes() const override;

private:
    std::filesystem::path m_rootFolder;
};
