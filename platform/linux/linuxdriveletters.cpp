#include "linuxdriveletters.h"

#include "drivemap.h"

LinuxDriveLetters::LinuxDriveLetters(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder))
{
}

std::optional<MountedVolume> LinuxDriveLetters::mountedVolume(int driveNumber) const
{
    const DriveMap map = DriveMap::read(m_rootFolder);
    const MappedDrive *drive = map.drive(driveNumber - 1);
    if (!drive)
        return std::nullopt;
    return drive->volume;
}
