#pragma once

#include "platform/drivequeries.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The media ID of a block device from what the system publishes to every user, for a user who
// may not open the device itself.

// From the device's entry in udev's database: its E:ID_FS_TYPE, E:ID_FS_UUID and
// E:ID_FS_LABEL_ENC (else E:ID_FS_LABEL) lines. Nothing when it names no file system.
std::optional<TMediaId> mediaIdOfUdevEntry(std::string_view entry);

// From libblkid's cache file: the <device> line whose DEVNO is deviceNumber ("major:minor").
std::optional<TMediaId> mediaIdOfBlkidCache(std::string_view cache, std::string_view deviceNumber);

// The entry of the device with that number ("major:minor") in udev's database below rootFolder,
// run/udev/data/b<major>:<minor>; nothing when there is none or it names no file system.
std::optional<TMediaId> udevMediaId(
    const std::filesystem::path &rootFolder, const std::string &deviceNumber);

// The same from libblkid's cache below rootFolder, run/blkid/blkid.tab.
std::optional<TMediaId> blkidCacheMediaId(
    const std::filesystem::path &rootFolder, const std::string &deviceNumber);
