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

bool isFloppyDevice(const std::string &name)
{
    return name == "fd0" || name == "fd1";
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
    drive.floppy = isFloppyDevice(device.name);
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

// One letter per block device, and one per mounted file system without one (a RAM disk or a
// share mounted twice).
std::string deviceKey(const BlockDevice &device)
{
    return "device " + device.name;
}

std::string fileSystemKey(const MountEntry &mount)
{
    return "file system " + mount.number;
}

// What makes a letter's volume the same one while Kestra runs: the same block device mounted at
// the same place, or a file system of the same kind mounted at the same place; a CD-ROM drive is
// the same drive whatever disc is in it.
std::string volumeKey(const MountEntry &mount, const BlockDevice *device)
{
    if (device && isCdRomDevice(device->name))
        return deviceKey(*device);
    return (device ? deviceKey(*device) : "mounted " + mount.fileSystem) + '\0' + mount.mountPoint;
}

// A volume that may take a letter from D.
struct Candidate
{
    MappedDrive drive;
    std::string volumeKey;
    std::string deviceKey;
};

// The volumes from D in the order they are given letters at first: mounts in table order, then
// CD-ROM drives without a disc. Floppies have their own letters, and the root file system C.
std::vector<Candidate> candidates(
    const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices)
{
    std::vector<Candidate> found;
    for (const MountEntry &mount : mounts) {
        if (mount.mountPoint == "/" || mount.fileSystem == "squashfs")
            continue;
        if (isNetworkFileSystem(mount.fileSystem) || isRamDisk(mount)) {
            found.push_back(
                {mountedDrive(mount, nullptr), volumeKey(mount, nullptr), fileSystemKey(mount)});
            continue;
        }
        const BlockDevice *device = blockDeviceOf(mount, devices);
        if (device && !isFloppyDevice(device->name))
            found.push_back(
                {mountedDrive(mount, device), volumeKey(mount, device), deviceKey(*device)});
    }
    std::vector<const BlockDevice *> cdRomDrives;
    for (const BlockDevice &device : devices) {
        if (isCdRomDevice(device.name))
            cdRomDrives.push_back(&device);
    }
    std::sort(cdRomDrives.begin(), cdRomDrives.end(), byDriveNumber);
    for (const BlockDevice *device : cdRomDrives)
        found.push_back({blockDrive(*device), deviceKey(*device), deviceKey(*device)});
    return found;
}

// A letter whose volume went away reads as its drive with the disk taken out: a volume on a
// disk as a removable drive without a medium, a RAM disk, a share or a CD-ROM drive as what it
// was. Nothing of a device is kept, as another volume may come to it meanwhile.
MappedDrive vacated(const MappedDrive &drive)
{
    MappedDrive vacant;
    vacant.cdRom = drive.cdRom;
    vacant.network = drive.network;
    vacant.removable = drive.volume ? !isMemoryBacked(drive.volume->fileSystem) : drive.removable;
    return vacant;
}

using Drives = std::array<std::optional<MappedDrive>, DriveLetterCount>;
using VolumeKeys = std::array<std::string, DriveLetterCount>;

// A and B: the floppy drives, with the first disk mounted from each.
void placeFloppies(
    Drives &drives, const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices)
{
    const auto letterOf = [](const BlockDevice &device) { return device.name == "fd0" ? 0u : 1u; };
    for (const BlockDevice &device : devices) {
        if (isFloppyDevice(device.name))
            drives[letterOf(device)] = blockDrive(device);
    }
    for (const MountEntry &mount : mounts) {
        const BlockDevice *device = blockDeviceOf(mount, devices);
        if (mount.mountPoint != "/" && device && isFloppyDevice(device->name)) {
            auto &floppy = drives[letterOf(*device)];
            if (!floppy->volume)
                floppy = mountedDrive(mount, device);
        }
    }
}

// C: the root file system. Answers the key of its device, which gets no other letter.
std::string placeRoot(
    Drives &drives, const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices)
{
    MappedDrive root;
    root.volume = MountedVolume {"/", std::string(), std::string()};
    std::string key;
    const auto rootMount = std::find_if(mounts.begin(), mounts.end(),
        [](const MountEntry &mount) { return mount.mountPoint == "/"; });
    if (rootMount != mounts.end()) {
        const BlockDevice *device = blockDeviceOf(*rootMount, devices);
        root = mountedDrive(*rootMount, device);
        // Only A and B are floppy drives: a root file system on a floppy disk answers on C as
        // the removable disk it is, and the floppy drive itself keeps its own letter.
        root.floppy = false;
        key = device ? deviceKey(*device) : fileSystemKey(*rootMount);
    }
    drives[2] = root;
    return key;
}

// The letters from D for the volumes found now.
class LetterGiving
{
public:
    LetterGiving(Drives &drives, VolumeKeys &volumeKeys, const std::string &rootKey,
        std::vector<Candidate> volumes)
        : m_drives(drives)
        , m_volumeKeys(volumeKeys)
        , m_volumes(std::move(volumes))
        , m_lettered {rootKey}
    {
    }

    // Each letter given before keeps its volume where it is found now; the others read as their
    // drives without a disk, and keep their claim.
    void keep(const Drives &drivesBefore, const VolumeKeys &volumeKeysBefore)
    {
        for (std::size_t letter = FirstMountedLetter; letter < m_drives.size(); ++letter) {
            const std::string &key = volumeKeysBefore[letter];
            if (key.empty())
                continue;
            const auto back
                = std::find_if(m_volumes.begin(), m_volumes.end(), [&](const Candidate &volume) {
                      return volume.volumeKey == key && !isLettered(volume);
                  });
            if (back != m_volumes.end()) {
                give(letter, *back);
            } else {
                m_drives[letter] = vacated(*drivesBefore[letter]);
                m_volumeKeys[letter] = key;
                m_vacant.push_back(letter);
            }
        }
    }

    // Every volume without a letter takes the first letter never given, and when none is left,
    // the first one whose volume is away.
    void giveTheOthers()
    {
        std::size_t next = FirstMountedLetter;
        auto vacant = m_vacant.begin();
        for (const Candidate &volume : m_volumes) {
            if (isLettered(volume))
                continue;
            while (next < m_volumeKeys.size() && !m_volumeKeys[next].empty())
                ++next;
            std::size_t letter = next;
            if (letter == m_volumeKeys.size()) {
                if (vacant == m_vacant.end())
                    return;
                letter = *vacant++;
            }
            give(letter, volume);
        }
    }

private:
    // One letter per device and per volume.
    bool isLettered(const Candidate &volume) const
    {
        return m_lettered.contains(volume.deviceKey) || m_lettered.contains(volume.volumeKey);
    }

    void give(std::size_t letter, const Candidate &volume)
    {
        m_drives[letter] = volume.drive;
        m_volumeKeys[letter] = volume.volumeKey;
        m_lettered.insert(volume.deviceKey);
        m_lettered.insert(volume.volumeKey);
    }

    Drives &m_drives;
    VolumeKeys &m_volumeKeys;
    const std::vector<Candidate> m_volumes;
    std::set<std::string> m_lettered;
    std::vector<std::size_t> m_vacant; // letters whose volume is away
};

} // namespace

bool isMemoryBacked(const std::string &fileSystem)
{
    return fileSystem == "tmpfs" || fileSystem == "ramfs" || fileSystem == "rootfs";
}

DriveMap::DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices)
    : DriveMap(mounts, devices, nullptr)
{
}

DriveMap::DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices,
    const DriveMap &before)
    : DriveMap(mounts, devices, &before)
{
}

DriveMap::DriveMap(const std::vector<MountEntry> &mounts, const std::vector<BlockDevice> &devices,
    const DriveMap *before)
{
    placeFloppies(m_drives, mounts, devices);
    LetterGiving letters(
        m_drives, m_volumeKeys, placeRoot(m_drives, mounts, devices), candidates(mounts, devices));
    if (before)
        letters.keep(before->m_drives, before->m_volumeKeys);
    letters.giveTheOthers();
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
