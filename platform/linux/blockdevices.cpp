/*
 * Reads the disks under a root folder's sys/block, through a SystemFiles object, and turns each
 * disk and its partitions into BlockDevice records. readBlockDevices takes the disk names that
 * blockDeviceNames lists and reads each disk's dev number and removable flag. For a disk whose
 * size is not "0", it then adds its partition folders in name order. Each partition copies its
 * disk's removable flag.
 */
#include "blockdevices.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// This is the most that one read of a sysfs file takes in; firstLine keeps only the text before
// the first newline.
constexpr std::size_t LongestSysfsLine = 256;

BlockDevice blockDeviceAt(const fs::path &folder, bool removable, const SystemFiles &files)
{
    BlockDevice device;
    device.name = folder.filename().string();
    device.number = firstLine(folder / "dev", files);
    // A device-mapper device such as "dm-0" also has its mapper name in dm/name, for matching
    // /dev/mapper sources.
    if (device.name.starts_with("dm-"))
        device.mapperName = firstLine(folder / "dm" / "name", files);
    device.folder = folder;
    device.removable = removable;
    return device;
}

std::vector<std::string> sortedEntryNames(const fs::path &folder, const SystemFiles &files)
{
    std::vector<std::string> names = files.entryNames(folder);
    // Sorting makes the list independent of listing order, so the same set of disks always gives
    // an equal list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string firstLine(const fs::path &file, const SystemFiles &files)
{
    const std::optional<std::string> text = files.read(file, LongestSysfsLine);
    if (!text)
        return {};
    // Without a newline, find gives npos and substr keeps the whole text; "8:0\n" gives "8:0".
    return text->substr(0, text->find('\n'));
}

std::vector<std::string> blockDeviceNamesIn(const fs::path &blockFolder, const SystemFiles &files)
{
    return sortedEntryNames(blockFolder, files);
}

std::vector<std::string> blockDeviceNames(const fs::path &rootFolder, const SystemFiles &files)
{
    return blockDeviceNamesIn(rootFolder / "sys/block", files);
}

std::vector<BlockDevice> readBlockDevices(
    const fs::path &rootFolder, const std::vector<std::string> &diskNames, const SystemFiles &files)
{
    const fs::path blockFolder = rootFolder / "sys/block";
    std::vector<BlockDevice> devices;
    for (const std::string &diskName : diskNames) {
        const fs::path disk = blockFolder / diskName;
        // Only an exact "1" counts; an unreadable file gives "" and so false.
        const bool removable = firstLine(disk / "removable", files) == "1";
        devices.push_back(blockDeviceAt(disk, removable, files));
        // A disk without a medium (an unused loop device, an empty drive) has no partitions.
        if (firstLine(disk / "size", files) == "0")
            continue;
        // Partitions are named after their disk ("sda1", "nvme0n1p2"); the name test spares a
        // look into each of the disk's many other entries.
        for (const std::string &name : sortedEntryNames(disk, files)) {
            if (name.size() > diskName.size() && name.starts_with(diskName)
                && files.exists(disk / name / "partition"))
                devices.push_back(blockDeviceAt(disk / name, removable, files));
        }
    }
    return devices;
}
