#include "linuxdriveletters.h"

#include "drivemap.h"

LinuxDriveLetters::LinuxDriveLetters(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder))
{
}

MountedVolumes LinuxDriveLetters::mountedVolumes() const
{
    const DriveMap map = DriveMap::read(m_rootFolder);
    MountedVolumes volumes;
    for (int index = 0; index < DriveLetterCount; ++index) {
        if (const MappedDrive *drive = map.drive(index))
            volumes[static_cast<std::size_t>(index)] = drive->volume;
    }
    return volumes;
}

std::optional<MountedVolume> LinuxDriveLetters::mountedVolume(int driveNumber) const
{
    const DriveMap map = DriveMap::read(m_rootFolder);
    const MappedDrive *drive = map.drive(driveNumber - 1);
    if (!drive)
        return std::nullopt;
    return drive->volume;
}
