/*
 * Stands in for the drive queries with a map of drives that a test fills through drive(), keyed by
 * zero-based index. Queries that take an index look it up directly. Queries that take a drive
 * number (1 for A) subtract one first, so both kinds reach the same entry. A drive never set up
 * answers as absent: no drive type, not a CD-ROM, failed requests and -1 bytes.
 */
#pragma once

#include "platform/drivequeries.h"

#include <map>
#include <optional>

// Drives set up by the test, by drive index 0 (A) to 25 (Z); any other drive is no drive.
class FakeDriveQueries : public DriveQueries
{
public:
    struct Drive
    {
        DriveType driveType = DriveType::NoDrive;
        bool cdRom = false;
        std::optional<TDeviceParams> params; // nothing: the request fails
        std::optional<TMediaId> mediaId; // nothing: the request fails
        std::int64_t freeBytes = -1;
        std::int64_t totalBytes = -1;
    };

    // Inserts a default Drive (NoDrive, every request failing) on first use, so a test can set
    // single fields in place.
    Drive &drive(int driveIndex) { return m_drives[driveIndex]; }

    DriveType GetDriveType(int driveIndex) const override
    {
        const Drive *d = find(driveIndex);
        return d ? d->driveType : DriveType::NoDrive;
    }
    bool IsCdRomDrive(int driveIndex) const override
    {
        const Drive *d = find(driveIndex);
        return d && d->cdRom;
    }
    bool GetDeviceParams(int driveIndex, TDeviceParams &params) const override
    {
        const Drive *d = find(driveIndex);
        if (!d || !d->params)
            return false;
        params = *d->params;
        return true;
    }
    bool GetMediaId(int driveNumber, TMediaId &info) const override
    {
        // Cleared before the lookup, so a caller gets a default TMediaId even when the request
        // fails.
        info = TMediaId();
        const Drive *d = find(driveNumber - 1);
        if (!d || !d->mediaId)
            return false;
        info = *d->mediaId;
        return true;
    }
    std::int64_t DiskFreeBytes(int driveNumber) const override
    {
        // Counted before the lookup, so requests for drives never set up count too.
        ++freeRequests;
        const Drive *d = find(driveNumber - 1);
        return d ? d->freeBytes : -1;
    }
    std::int64_t DiskTotalBytes(int driveNumber) const override
    {
        const Drive *d = find(driveNumber - 1);
        return d ? d->totalBytes : -1;
    }

    mutable int freeRequests = 0;

private:
    // Returns null rather than inserting, so queries never add drives to the map.
    const Drive *find(int driveIndex) const
    {
        const auto it = m_drives.find(driveIndex);
        return it == m_drives.end() ? nullptr : &it->second;
    }

    std::map<int, Drive> m_drives;
};
