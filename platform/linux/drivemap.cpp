#include "drivemap.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int FirstMountedLetter = 3; // D; C is the root file system

struct BlockDevice
{
    std::string name;
    std::string number; // "major:minor" as in the mount table
    std::string mapperName; // device-mapper name, for sources under /dev/mapper
    fs::path folder;
    bool removable = false;
};

struct MountEntry
{
    std::string number;
    std::string mountPoint;
    std::string fileSystem;
    std::string source;
};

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

// The names in a folder, sorted. Plain readdir: every query reads the block devices afresh,
// and building a path for each of a disk's many sysfs entries cost more than the rest together.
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

// Whole disks and their partitions; a partition is removable when its disk is.
std::vector<BlockDevice> readBlockDevices(const fs::path &rootFolder)
{
    const fs::path blockFolder = rootFolder / "sys/block";
    std::vector<BlockDevice> devices;
    for (const std::string &diskName : sortedEntryNames(blockFolder)) {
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

// Mount points are written with octal escapes for blanks, tabs, newlines and backslashes.
std::string unescaped(const std::string &field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string octal = field.substr(i + 1, 3);
            if (std::all_of(
                    octal.begin(), octal.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                text += static_cast<char>(std::stoi(octal, nullptr, 8));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

// Lines of mountinfo: id, parent, major:minor, root, mount point, options, optional fields,
// "-", file-system type, source, super options.
std::vector<MountEntry> readMountTable(const fs::path &rootFolder)
{
    std::vector<MountEntry> entries;
    std::ifstream in(rootFolder / "proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> words;
        for (std::size_t start = line.find_first_not_of(' '); start != std::string::npos;) {
            const std::size_t end = line.find(' ', start);
            words.push_back(line.substr(start, end - start));
            start = line.find_first_not_of(' ', end);
        }
        constexpr std::ptrdiff_t FirstOptionalField = 6;
        if (static_cast<std::ptrdiff_t>(words.size()) <= FirstOptionalField)
            continue;
        const auto separator = std::find(words.begin() + FirstOptionalField, words.end(), "-");
        const auto separatorIndex = static_cast<std::size_t>(separator - words.begin());
        if (separatorIndex + 1 >= words.size())
            continue;
        MountEntry entry;
        entry.number = words[2];
        entry.mountPoint = unescaped(words[4]);
        entry.fileSystem = words[separatorIndex + 1];
        if (separatorIndex + 2 < words.size())
            entry.source = unescaped(words[separatorIndex + 2]);
        entries.push_back(entry);
    }
    return entries;
}

// A mount that a later mount on the same point covers cannot be reached any more.
std::vector<MountEntry> visibleMounts(const std::vector<MountEntry> &entries)
{
    std::vector<MountEntry> visible;
    std::set<std::string> laterMountPoints;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (laterMountPoints.insert(entry->mountPoint).second)
            visible.push_back(*entry);
    }
    std::reverse(visible.begin(), visible.end());
    return visible;
}

// The block device of a mount: by device number, else by the name in its source, which covers
// file systems such as btrfs that report an anonymous device number.
const BlockDevice *blockDeviceOf(const MountEntry &mount, const std::vector<BlockDevice> &devices)
{
    for (const BlockDevice &device : devices) {
        if (!device.number.empty() && device.number == mount.number)
            return &device;
    }
    const std::string mapperPrefix = "/dev/mapper/";
    if (mount.source.starts_with(mapperPrefix)) {
        const std::string name = mount.source.substr(mapperPrefix.size());
        for (const BlockDevice &device : devices) {
            if (!device.mapperName.empty() && device.mapperName == name)
                return &device;
        }
    } else if (mount.source.starts_with("/dev/")) {
        const std::string name = fs::path(mount.source).filename().string();
        for (const BlockDevice &device : devices) {
            if (device.name == name)
                return &device;
        }
    }
    return nullptr;
}

bool isNetworkFileSystem(const std::string &type)
{
    static const std::set<std::string> types
        = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p", "ceph", "glusterfs"};
    return types.contains(type);
}

bool isAtOrBelow(const std::string &path, const std::string &folder)
{
    return path == folder || path.starts_with(folder + "/");
}

bool isRamDisk(const MountEntry &mount)
{
    if (mount.fileSystem != "tmpfs" && mount.fileSystem != "ramfs")
        return false;
    return mount.mountPoint == "/tmp" || mount.mountPoint == "/dev/shm"
        || isAtOrBelow(mount.mountPoint, "/mnt") || isAtOrBelow(mount.mountPoint, "/media")
        || isAtOrBelow(mount.mountPoint, "/run/media");
}

bool isCdRomFileSystem(const std::string &type)
{
    return type == "iso9660" || type == "udf";
}

bool isCdRomDevice(const std::string &name)
{
    return name.starts_with("sr");
}

MountedVolume volumeOf(const MountEntry &mount, const BlockDevice *device)
{
    return {mount.mountPoint, device ? "/dev/" + device->name : std::string(), mount.fileSystem};
}

MappedDrive blockDrive(const BlockDevice &device)
{
    MappedDrive drive;
    drive.blockName = device.name;
    drive.sysfsFolder = device.folder;
    drive.floppy = device.name == "fd0" || device.name == "fd1";
    drive.cdRom = isCdRomDevice(device.name);
    drive.removable = device.removable;
    return drive;
}

MappedDrive mountedDrive(const MountEntry &mount, const BlockDevice *device)
{
    MappedDrive drive = device ? blockDrive(*device) : MappedDrive();
    drive.cdRom = drive.cdRom || isCdRomFileSystem(mount.fileSystem);
    drive.network = isNetworkFileSystem(mount.fileSystem);
    drive.volume = volumeOf(mount, device);
    return drive;
}

// The number after the name's letters decides the order of sr0, sr1, ... sr10.
bool byDriveNumber(const BlockDevice *a, const BlockDevice *b)
{
    const auto number = [](const std::string &name) {
        unsigned long value = 0;
        const auto digits = name.find_first_of("0123456789");
        if (digits != std::string::npos)
            std::from_chars(name.data() + digits, name.data() + name.size(), value);
        return value;
    };
    return std::pair(number(a->name), a->name) < std::pair(number(b->name), b->name);
}

} // namespace

DriveMap DriveMap::read(const std::filesystem::path &rootFolder)
{
    DriveMap map;
    const std::vector<BlockDevice> devices = readBlockDevices(rootFolder);
    const std::vector<MountEntry> mounts = visibleMounts(readMountTable(rootFolder));
    std::set<std::string> lettered; // block devices that already have a letter
    std::set<std::string> letteredNumbers; // device numbers of volumes without a block device

    for (const BlockDevice &device : devices) {
        const int index = device.name == "fd0" ? 0 : device.name == "fd1" ? 1 : -1;
        if (index >= 0) {
            map.m_drives[static_cast<std::size_t>(index)] = blockDrive(device);
            lettered.insert(device.name);
        }
    }

    MappedDrive root;
    root.volume = MountedVolume {"/", std::string(), std::string()};
    for (const MountEntry &mount : mounts) {
        if (mount.mountPoint == "/") {
            const BlockDevice *device = blockDeviceOf(mount, devices);
            root = mountedDrive(mount, device);
            if (device)
                lettered.insert(device->name);
            else
                letteredNumbers.insert(mount.number);
        }
    }
    map.m_drives[2] = root;

    std::size_t next = FirstMountedLetter;
    for (const MountEntry &mount : mounts) {
        if (next >= map.m_drives.size())
            break;
        if (mount.mountPoint == "/" || mount.fileSystem == "squashfs")
            continue;
        const bool network = isNetworkFileSystem(mount.fileSystem);
        if (network || isRamDisk(mount)) {
            if (letteredNumbers.insert(mount.number).second)
                map.m_drives[next++] = mountedDrive(mount, nullptr);
            continue;
        }
        const BlockDevice *device = blockDeviceOf(mount, devices);
        if (!device)
            continue;
        if (device->name == "fd0" || device->name == "fd1") {
            auto &floppy = map.m_drives[device->name == "fd0" ? 0 : 1];
            if (!floppy->volume)
                floppy = mountedDrive(mount, device);
            continue;
        }
        if (lettered.insert(device->name).second)
            map.m_drives[next++] = mountedDrive(mount, device);
    }

    std::vector<const BlockDevice *> emptyCdRomDrives;
    for (const BlockDevice &device : devices) {
        if (isCdRomDevice(device.name) && !lettered.contains(device.name))
            emptyCdRomDrives.push_back(&device);
    }
    std::sort(emptyCdRomDrives.begin(), emptyCdRomDrives.end(), byDriveNumber);
    for (const BlockDevice *device : emptyCdRomDrives) {
        if (next >= map.m_drives.size())
            break;
        map.m_drives[next++] = blockDrive(*device);
    }
    return map;
}

const MappedDrive *DriveMap::drive(int driveIndex) const
{
    if (driveIndex < 0 || driveIndex >= static_cast<int>(m_drives.size()))
        return nullptr;
    const auto &drive = m_drives[static_cast<std::size_t>(driveIndex)];
    return drive ? &*drive : nullptr;
}
