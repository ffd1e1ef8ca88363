// Any mount table gives a drive map without failing: drive C is the root file system, the letters
// from D follow one another without gaps, and no block device stands behind two letters from C.
//
// The block devices are the same for every input: they are read from the fixture once, and each
// input's table is given to the map as DriveMap::read gives the one it reads.
#include "fuzzcheck.h"

#include "platform/linux/blockdevices.h"
#include "platform/linux/drivemap.h"
#include "platform/linux/mounttable.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A machine with a floppy, a disk with two partitions, a CD-ROM drive, a device-mapper volume
// and a removable stick, so that mount lines can name real block devices.
struct FixtureRoot
{
    FixtureRoot()
    {
        folder = fs::temp_directory_path() / ("kestra-fuzz-mountinfo-" + std::to_string(getpid()));
        const fs::path block = folder / "sys/block";
        writeFile(block / "fd0/dev", "2:0\n");
        writeFile(block / "fd0/removable", "1\n");
        writeFile(block / "sda/dev", "8:0\n");
        writeFile(block / "sda/removable", "0\n");
        writeFile(block / "sda/sda1/dev", "8:1\n");
        writeFile(block / "sda/sda1/partition", "1\n");
        writeFile(block / "sda/sda2/dev", "8:2\n");
        writeFile(block / "sda/sda2/partition", "2\n");
        writeFile(block / "sdb/dev", "8:16\n");
        writeFile(block / "sdb/removable", "1\n");
        writeFile(block / "sr0/dev", "11:0\n");
        writeFile(block / "sr0/removable", "1\n");
        writeFile(block / "dm-0/dev", "254:0\n");
        writeFile(block / "dm-0/dm/name", "vg-home\n");
        devices = readBlockDevices(folder, blockDeviceNames(folder));
        check(devices.size() == 7);
    }
    ~FixtureRoot()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    fs::path folder;
    std::vector<BlockDevice> devices;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FixtureRoot root;
    const std::string_view table(reinterpret_cast<const char *>(data), size);
    const DriveMap map(reachableMounts(parseMountTable(table)), root.devices);
    check(map.drive(-1) == nullptr);
    check(map.drive(26) == nullptr);

    const MappedDrive *c = map.drive(2);
    check(c && c->volume && c->volume->mountPoint == "/");

    std::set<std::string> blockNames;
    bool gap = false;
    for (int index = 0; index < 26; ++index) {
        const MappedDrive *drive = map.drive(index);
        if (index >= 3) {
            check(!(gap && drive));
            gap = gap || !drive;
        }
        if (!drive)
            continue;
        // A and B are the floppy drives whatever else they hold; a root file system on a floppy
        // stands behind C as well.
        if (index == 0 || index == 1)
            check(drive->blockName == (index == 0 ? "fd0" : "fd1"));
        else if (!drive->blockName.empty())
            check(blockNames.insert(drive->blockName).second);
        if (drive->volume)
            check(!drive->volume->mountPoint.empty());
    }
    return 0;
}
