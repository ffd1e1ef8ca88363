#include "linuxdrivequeries.h"

#include "blockdevices.h"
#include "drivemap.h"
#include "livedrivemap.h"
#include "mediaidprobe.h"
#include "publishedmediaid.h"

#include <fcntl.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t FixedDiskDeviceType = 5;
constexpr std::uint16_t DefaultHeads = 255;
constexpr std::uint16_t DefaultSectorsPerTrack = 63;
constexpr std::uint64_t SmallTotalLimit = 65536;

struct FloppyFormat
{
    std::uint64_t sectors;
    std::uint8_t deviceType;
    std::uint16_t cylinders;
    std::uint16_t heads;
    std::uint16_t sectorsPerTrack;
    int cmosType; // the drive type the floppy driver reports in sysfs "cmos"
};

constexpr std::array<FloppyFormat, 5> FloppyFormats = {{
    {720, 0, 40, 2, 9, 1}, // 360 KB
    {2400, 1, 80, 2, 15, 2}, // 1.2 MB
    {1440, 2, 80, 2, 9, 3}, // 720 KB
    {2880, 7, 80, 2, 18, 4}, // 1.44 MB
    {5760, 9, 80, 2, 36, 5}, // 2.88 MB
}};
constexpr std::size_t StandardFloppy = 3;
constexpr int OtherTwoPointEightyEightCmosType = 6;

// The size in 512-byte sectors that the kernel publishes; 0 without a medium.
std::uint64_t sectorCount(const fs::path &deviceFolder, const SystemFiles &files)
{
    const std::string text = firstLine(deviceFolder / "size", files);
    std::uint64_t sectors = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), sectors);
    return read.ec == std::errc() ? sectors : 0;
}

// The disk's own size when one is in the drive, else the drive's format as the floppy driver
// reports it, else the common 3.5-inch drive.
const FloppyFormat &floppyFormatOf(const fs::path &deviceFolder, const SystemFiles &files)
{
    const std::uint64_t sectors = sectorCount(deviceFolder, files);
    for (const FloppyFormat &format : FloppyFormats) {
        if (format.sectors == sectors)
            return format;
    }
    std::istringstream in(files.read(deviceFolder / "device/cmos", 256).value_or(std::string()));
    int cmosType = 0;
    in >> cmosType;
    if (cmosType == OtherTwoPointEightyEightCmosType)
        cmosType = FloppyFormats.back().cmosType;
    for (const FloppyFormat &format : FloppyFormats) {
        if (in && format.cmosType == cmosType)
            return format;
    }
    return FloppyFormats[StandardFloppy];
}

// Heads and sectors per track as the kernel reports them; nothing where the device cannot be
// opened (no permission, no such node) or does not answer.
std::optional<hd_geometry> kernelGeometry(const fs::path &deviceNode)
{
    const int fd = ::open(deviceNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    hd_geometry geometry {};
    const bool answered = ::ioctl(fd, HDIO_GETGEO, &geometry) == 0;
    ::close(fd);
    if (!answered || geometry.heads == 0 || geometry.sectors == 0)
        return std::nullopt;
    return geometry;
}

void setTotalSectors(TDeviceParams &params, std::uint64_t sectors)
{
    if (sectors < SmallTotalLimit) {
        params.smallTotalSectors = static_cast<std::uint16_t>(sectors);
        params.largeTotalSectors = 0;
    } else {
        params.smallTotalSectors = 0;
        params.largeTotalSectors = sectors;
    }
}

void setFloppyParams(TDeviceParams &params, const FloppyFormat &format)
{
    params.deviceType = format.deviceType;
    params.cylinders = format.cylinders;
    params.heads = format.heads;
    params.sectorsPerTrack = format.sectorsPerTrack;
    setTotalSectors(params, format.sectors);
}

// A fixed disk of that many sectors, with the kernel's heads and sectors per track where it
// gives them and the usual 255 and 63 otherwise.
void setFixedDiskParams(
    TDeviceParams &params, std::uint64_t sectors, const std::optional<hd_geometry> &geometry)
{
    params.deviceType = FixedDiskDeviceType;
    params.heads = geometry ? geometry->heads : DefaultHeads;
    params.sectorsPerTrack = geometry ? geometry->sectors : DefaultSectorsPerTrack;
    // The kernel's own cylinder count is 16 bits and wraps on large disks.
    const std::uint64_t cylinders = sectors / (params.heads * params.sectorsPerTrack);
    params.cylinders = static_cast<std::uint16_t>(std::min<std::uint64_t>(cylinders, 65535));
    setTotalSectors(params, sectors);
}

std::int64_t bytesOf(std::uint64_t blocks, std::uint64_t blockSize)
{
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(blocks, blockSize, &bytes)
        || bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(bytes);
}

std::uint64_t blockSizeOf(const struct statvfs &status)
{
    return status.f_frsize ? status.f_frsize : status.f_bsize;
}

std::optional<struct statvfs> statusOf(const fs::path &rootFolder, const MountedVolume &volume)
{
    const fs::path mountPoint = rootFolder / fs::path(volume.mountPoint).relative_path();
    struct statvfs status = {};
    if (::statvfs(mountPoint.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

// The file-system figures of the volume behind a drive number; nothing for a letter without a
// mounted volume or a failed call.
std::optional<struct statvfs> volumeStatus(LiveDriveMap &liveMap, int driveNumber)
{
    const auto map = liveMap.current();
    const MappedDrive *drive = map->drive(driveNumber - 1);
    if (!drive || !drive->volume)
        return std::nullopt;
    return statusOf(liveMap.rootFolder(), *drive->volume);
}

} // namespace

LinuxDriveQueries::LinuxDriveQueries(
    const std::filesystem::path &rootFolder, UdevPropertiesReader udevProperties)
    : m_map(LiveDriveMap::ofRootFolder(rootFolder))
    , m_udevProperties(std::move(udevProperties))
{
    if (!m_udevProperties && rootFolder == "/")
        m_udevProperties = libudevProperties;
}

LinuxDriveQueries::LinuxDriveQueries(const std::filesystem::path &rootFolder,
    std::shared_ptr<const SystemFiles> files, UdevPropertiesReader udevProperties)
    : m_map(std::make_shared<LiveDriveMap>(rootFolder, std::move(files)))
    , m_udevProperties(std::move(udevProperties))
{
}

DriveType LinuxDriveQueries::GetDriveType(int driveIndex) const
{
    const auto map = m_map->current();
    const MappedDrive *drive = map->drive(driveIndex);
    if (!drive)
        return DriveType::NoDrive;
    if (drive->cdRom || drive->network)
        return DriveType::Remote;
    if (drive->floppy || drive->removable)
        return DriveType::Removable;
    return DriveType::Fixed;
}

bool LinuxDriveQueries::IsCdRomDrive(int driveIndex) const
{
    const auto map = m_map->current();
    const MappedDrive *drive = map->drive(driveIndex);
    return drive && drive->cdRom;
}

bool LinuxDriveQueries::GetDeviceParams(int driveIndex, TDeviceParams &params) const
{
    const auto map = m_map->current();
    const MappedDrive *drive = map->drive(driveIndex);
    // Network and CD-ROM extension drives answer no generic request.
    if (!drive || drive->network || drive->cdRom)
        return false;

    // The request asks for the drive's default medium, so an empty floppy drive answers too.
    if (drive->floppy) {
        setFloppyParams(params, floppyFormatOf(drive->sysfsFolder, files()));
        return true;
    }

    if (drive->blockName.empty()) {
        // A RAM disk has no parameters; a persistent volume without one block device of its own
        // (ZFS, an overlay root) answers as a fixed disk of its size.
        if (!drive->volume || isMemoryBacked(drive->volume->fileSystem))
            return false;
        const auto status = statusOf(rootFolder(), *drive->volume);
        const std::uint64_t bytes = status
            ? static_cast<std::uint64_t>(bytesOf(status->f_blocks, blockSizeOf(*status)))
            : 0;
        setFixedDiskParams(params, bytes / 512, std::nullopt);
        return true;
    }

    const std::uint64_t sectors = sectorCount(drive->sysfsFolder, files());
    if (sectors == 0)
        return false; // no medium in the drive
    setFixedDiskParams(params, sectors, kernelGeometry(rootFolder() / "dev" / drive->blockName));
    return true;
}

bool LinuxDriveQueries::GetMediaId(int driveNumber, TMediaId &info) const
{
    info = TMediaId();
    const auto map = m_map->current();
    const MappedDrive *drive = map->drive(driveNumber - 1);
    if (!drive || drive->blockName.empty())
        return false;
    // What udev recorded is there for every user and opens no device; the device itself answers
    // for the drives udev leaves out (floppies) where it can be opened; libblkid's cache comes
    // last, as only a probe of the administrator's brings it up to date.
    if (m_udevProperties) {
        if (auto recorded = mediaIdOfUdevProperties(m_udevProperties(drive->deviceNumber))) {
            info = *recorded;
            return true;
        }
    }
    const std::filesystem::path device = rootFolder() / "dev" / drive->blockName;
    if (probeMediaId(device, info))
        return true;
    // The machine's cache is libblkid's to find; below another root, that root's.
    const std::string cacheFile
        = rootFolder() == "/" ? std::string() : (rootFolder() / "run/blkid/blkid.tab").string();
    if (auto cached = blkidCacheMediaId(device, cacheFile)) {
        info = *cached;
        return true;
    }
    return false;
}

std::int64_t LinuxDriveQueries::DiskFreeBytes(int driveNumber) const
{
    const auto status = volumeStatus(*m_map, driveNumber);
    return status ? bytesOf(status->f_bavail, blockSizeOf(*status)) : -1;
}

std::int64_t LinuxDriveQueries::DiskTotalBytes(int driveNumber) const
{
    const auto status = volumeStatus(*m_map, driveNumber);
    return status ? bytesOf(status->f_blocks, blockSizeOf(*status)) : -1;
}

const std::filesystem::path &LinuxDriveQueries::rootFolder() const
{
    return m_map->rootFolder();
}

const SystemFiles &LinuxDriveQueries::files() const
{
    return m_map->files();
}
