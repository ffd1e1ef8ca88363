/*
 * Answers drive-letter questions from the live drive map shared per root folder. Each call takes
 * the map's current snapshot once, so every drive in one answer comes from the same snapshot.
 */
#include "linuxdriveletters.h"

#include "drivemap.h"
#include "livedrivemap.h"

LinuxDriveLetters::LinuxDriveLetters(const std::filesystem::path &rootFolder)
    : m_map(LiveDriveMap::ofRootFolder(rootFolder))
{
}

MountedVolumes LinuxDriveLetters::mountedVolumes() const
{
    const auto map = m_map->current();
    MountedVolumes volumes;
    for (int index = 0; index < DriveLetterCount; ++index) {
        if (const MappedDrive *drive = map->drive(index))
            volumes[static_cast<std::size_t>(index)] = drive->volume;
    }
    return volumes;
}

std::optional<MountedVolume> LinuxDriveLetters::mountedVolume(int driveNumber) const
{
    const auto map = m_map->current();
    // driveNumber counts from 1 and the map's index from 0, so drive 1 (A) is index 0.
    const MappedDrive *drive = map->drive(driveNumber - 1);
    if (!drive)
        return std::nullopt;
    return drive->volume;
}
