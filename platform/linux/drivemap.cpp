#include "drivemap.h"

#include "blockdevices.h"
#include "mounttable.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr int FirstMountedLetter = 3; // D; C is the root file system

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
    drive.deviceNumber = device.number;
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

DriveMap::DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices)
{
    std::set<std::string> lettered; // block devices that already have a letter
    std::set<std::string> letteredNumbers; // device numbers of volumes without a block device

    for (const BlockDevice &device : devices) {
        const int index = device.name == "fd0" ? 0 : device.name == "fd1" ? 1 : -1;
        if (index >= 0) {
            m_drives[static_cast<std::size_t>(index)] = blockDrive(device);
            lettered.insert(device.name);
        }
    }

    MappedDrive root;
    root.volume = MountedVolume {"/", std::string(), std::string()};
    const auto rootMount = std::find_if(mounts.begin(), mounts.end(),
        [](const MountEntry &mount) { return mount.mountPoint == "/"; });
    if (rootMount != mounts.end()) {
        const BlockDevice *device = blockDeviceOf(*rootMount, devices);
        root = mountedDrive(*rootMount, device);
        // Only A and B are floppy drives: a root file system on a floppy disk answers on C as
        // the removable disk it is, and the floppy drive itself keeps its own letter.
        root.floppy = false;
        if (device)
            lettered.insert(device->name);
        else
            letteredNumbers.insert(rootMount->number);
    }
    m_drives[2] = root;

    std::size_t next = FirstMountedLetter;
    for (const MountEntry &mount : mounts) {
        if (next >= m_drives.size())
            break;
        if (mount.mountPoint == "/" || mount.fileSystem == "squashfs")
            continue;
        const bool network = isNetworkFileSystem(mount.fileSystem);
        if (network || isRamDisk(mount)) {
            if (letteredNumbers.insert(mount.number).second)
                m_drives[next++] = mountedDrive(mount, nullptr);
            continue;
        }
        const BlockDevice *device = blockDeviceOf(mount, devices);
        if (!device)
            continue;
        if (device->name == "fd0" || device->name == "fd1") {
            auto &floppy = m_drives[device->name == "fd0" ? 0 : 1];
            if (!floppy->volume)
                floppy = mountedDrive(mount, device);
            continue;
        }
        if (lettered.insert(device->name).second)
            m_drives[next++] = mountedDrive(mount, device);
    }

    std::vector<const BlockDevice *> emptyCdRomDrives;
    for (const BlockDevice &device : devices) {
        if (isCdRomDevice(device.name) && !lettered.contains(device.name))
            emptyCdRomDrives.push_back(&device);
    }
    std::sort(emptyCdRomDrives.begin(), emptyCdRomDrives.end(), byDriveNumber);
    for (const BlockDevice *device : emptyCdRomDrives) {
        if (next >= m_drives.size())
            break;
        m_drives[next++] = blockDrive(*device);
    }
}

DriveMap DriveMap::read(const std::filesystem::path &rootFolder)
{
    return DriveMap(reachableMounts(readMountTable(rootFolder / "proc/self/mountinfo")),
        readBlockDevices(rootFolder, blockDeviceNames(rootFolder)));
}

const MappedDrive *DriveMap::drive(int driveIndex) const
{
    if (driveIndex < 0 || driveIndex >= static_cast<int>(m_drives.size()))
        return nullptr;
    const auto &drive = m_drives[static_cast<std::size_t>(driveIndex)];
    return drive ? &*drive : nullptr;
}
