#pragma once

#include "platform/drivequeries.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

// The media ID of a block device from what the system publishes to every user, for a user who
// may not open the device itself: the properties udev recorded for it, or libblkid's cache.

// Properties of a block device as udev names them ("ID_FS_TYPE"), with their values.
using UdevProperties = std::map<std::string, std::string, std::less<>>;

// udev's properties of the block device numbered "major:minor"; empty when udev knows none.
using UdevPropertiesReader = std::function<UdevProperties(const std::string &deviceNumber)>;

// The file-system properties of the device as libudev reports them from udev's database.
UdevProperties libudevProperties(const std::string &deviceNumber);

// From udev's ID_FS_TYPE, ID_FS_UUID and ID_FS_LABEL_ENC (else ID_FS_LABEL). Nothing when they
// name no file system.
std::optional<TMediaId> mediaIdOfUdevProperties(const UdevProperties &properties);

// From libblkid's cache, for the device of that name ("/dev/sda1"). Without a cache file,
// libblkid's own: the file BLKID_FILE names (libblkid reads it for root only), else the one of its
// configuration. libblkid probes the device again where it may open it and its entry is out of
// date, and serves the cached entry to a user who may not. Nothing when the cache names no file
// system for the device.
std::optional<TMediaId> blkidCacheMediaId(
    const std::string &deviceName, const std::string &cacheFile = {});
