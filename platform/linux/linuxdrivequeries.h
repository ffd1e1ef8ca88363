#pragma once

#include "platform/drivequeries.h"
#include "publishedmediaid.h"
#include "systemfiles.h"

#include <filesystem>
#include <memory>

class LiveDriveMap;

// The drive queries over the drive map of DriveMap, shared by everyone who asks about the same
// root folder. Geometry comes from the kernel: heads and sectors per track from HDIO_GETGEO where
// the device node opens, else (for a user who may not open it) the usual 255 and 63 over the
// size that sysfs gives every user. The media ID comes from udev, the device itself, or
// libblkid's cache.
class LinuxDriveQueries : public DriveQueries
{
public:
    // rootFolder holds proc/, sys/ and dev/, and the mount points below it; production passes
    // "/". udevProperties answers for udev; without one, libudev answers under "/" and nothing
    // answers under any other root, as libudev knows only the machine's own devices.
    explicit LinuxDriveQueries(
        const std::filesystem::path &rootFolder = "/", UdevPropertiesReader udevProperties = {});
    // Over the proc/ and sys/ that files hold below rootFolder, with a drive map of its own
    // (shared with no one); only udevProperties answers for udev.
    LinuxDriveQueries(const std::filesystem::path &rootFolder,
        std::shared_ptr<const SystemFiles> files, UdevPropertiesReader udevProperties = {});

    DriveType GetDriveType(int driveIndex) const override;
    bool IsCdRomDrive(int driveIndex) const override;
    bool GetDeviceParams(int driveIndex, TDeviceParams &params) const override;
    bool GetMediaId(int driveNumber, TMediaId &info) const override;
    std::int64_t DiskFreeBytes(int driveNumber) const override;
    std::int64_t DiskTotalBytes(int driveNumber) const override;

private:
    const std::filesystem::path &rootFolder() const;
    const SystemFiles &files() const;

    std::shared_ptr<LiveDriveMap> m_map;
    UdevPropertiesReader m_udevProperties;
};
