#include "blockdevices.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

namespace fs = std::filesystem;

BlockDevice blockDeviceAt(const fs::path &folder, bool removable)
{
    BlockDevice device;
    device.name = folder.filename().string();
    device.number = firstLine(folder / "dev");
    if (device.name.starts_with("dm-"))
        device.mapperName = firstLine(folder / "dm" / "name");
    device.folder = folder;
    device.removable = removable;
    return device;
}

// The names in a folder, sorted. Plain readdir: building a path for each of a disk's many sysfs
// entries cost more than the rest of the reading together.
std::vector<std::string> sortedEntryNames(const fs::path &folder)
{
    std::vector<std::string> names;
    if (DIR *directory = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(directory)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..")
                names.emplace_back(name);
        }
        ::closedir(directory);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// sysfs answers with one short line; a plain read spares a stream per file.
std::string firstLine(const fs::path &file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[256];
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (length <= 0)
        return {};
    const std::string_view text(buffer, static_cast<std::size_t>(length));
    return std::string(text.substr(0, text.find('\n')));
}

std::vector<std::string> blockDeviceNames(const fs::path &rootFolder)
{
    return sortedEntryNames(rootFolder / "sys/block");
}

std::vector<BlockDevice> readBlockDevices(
    const fs::path &rootFolder, const std::vector<std::string> &diskNames)
{
    const fs::path blockFolder = rootFolder / "sys/block";
    std::vector<BlockDevice> devices;
    for (const std::string &diskName : diskNames) {
        const fs::path disk = blockFolder / diskName;
        const bool removable = firstLine(disk / "removable") == "1";
        devices.push_back(blockDeviceAt(disk, removable));
        // A disk without a medium (an unused loop device, an empty drive) has no partitions.
        if (firstLine(disk / "size") == "0")
            continue;
        // Partitions are named after their disk ("sda1", "nvme0n1p2"); the name test spares a
        // look into each of the disk's many other entries.
        for (const std::string &name : sortedEntryNames(disk)) {
            std::error_code error;
            if (name.size() > diskName.size() && name.starts_with(diskName)
                && fs::exists(disk / name / "partition", error))
                devices.push_back(blockDeviceAt(disk / name, removable));
        }
    }
    return devices;
}
