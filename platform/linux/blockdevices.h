#pragma once

#include "systemfiles.h"

#include <filesystem>
#include <string>
#include <vector>

// A whole disk or a partition below /sys/block.
struct BlockDevice
{
    std::string name; // "sda", "sda1", "nvme0n1p2", "dm-0"
    std::string number; // "major:minor", as in the mount table
    std::string mapperName; // device-mapper name, for sources under /dev/mapper
    std::filesystem::path folder; // its sysfs folder inside the root folder
    bool removable = false; // sysfs "removable" of the whole disk
};

// The names in rootFolder/sys/block, sorted: they change when a disk or drive comes or goes.
// blockDeviceNamesIn takes that folder itself, for a caller who asks often.
std::vector<std::string> blockDeviceNamesIn(
    const std::filesystem::path &blockFolder, const SystemFiles &files = *localSystemFiles());
std::vector<std::string> blockDeviceNames(
    const std::filesystem::path &rootFolder, const SystemFiles &files = *localSystemFiles());

// Those disks with their partitions; a partition is removable when its disk is.
std::vector<BlockDevice> readBlockDevices(const std::filesystem::path &rootFolder,
    const std::vector<std::string> &diskNames, const SystemFiles &files = *localSystemFiles());

// The first line of a short sysfs file; empty when it cannot be read.
std::string firstLine(
    const std::filesystem::path &file, const SystemFiles &files = *localSystemFiles());
