#pragma once

#include "platform/drivequeries.h"

#include <filesystem>

// The drive queries over the drive map of DriveMap, read afresh for every query.
class LinuxDriveQueries : public DriveQueries
{
public:
    // rootFolder holds proc/, sys/ and dev/, and the mount points below it; production passes "/".
    explicit LinuxDriveQueries(std::filesystem::path rootFolder = "/");

    DriveType GetDriveType(int driveIndex) const override;
    bool IsCdRomDrive(int driveIndex) const override;
    bool GetDeviceParams(int driveIndex, TDeviceParams &params) const override;
    bool GetMediaId(int driveNumber, TMediaId &info) const override;
    std::int64_t DiskFreeBytes(int driveNumber) const override;
    std::int64_t DiskTotalBytes(int driveNumber) const override;

private:
    std::filesystem::path m_rootFolder;
};
