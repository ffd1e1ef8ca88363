// Any mount tables give drive maps without failing. Each input is up to four mount tables
// separated by NUL bytes, read by libmount as the program reads the kernel's, one after the other
// as the kernel's table changes while Kestra runs. In every map drive C is the root file system
// and no block device stands behind two letters from C; the first map gives the letters from D
// one after another without gaps; every volume of a map that is still a volume in the next one
// keeps its letter; and a table read again changes no letter.
//
// The block devices are the same for every input: they are read from the fixture once.
#include "fuzzcheck.h"

#include "platform/linux/blockdevices.h"
#include "platform/linux/drivemap.h"
#include "platform/linux/mounttable.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int MostTables = 4;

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

std::string volumeOf(const MappedDrive &drive)
{
    return drive.volume->mountPoint + '\0' + drive.volume->device + '\0' + drive.volume->fileSystem;
}

// What a letter shows, to compare two maps by.
std::string described(const MappedDrive *drive)
{
    if (!drive)
        return "no drive";
    std::string text = drive->blockName + (drive->floppy ? " floppy" : "")
        + (drive->cdRom ? " cd-rom" : "") + (drive->network ? " network" : "")
        + (drive->removable ? " removable" : "");
    if (drive->volume)
        text += " on " + volumeOf(*drive);
    return text;
}

void checkMap(const DriveMap &map, bool first)
{
    check(map.drive(-1) == nullptr);
    check(map.drive(26) == nullptr);

    const MappedDrive *c = map.drive(2);
    check(c && c->volume && c->volume->mountPoint == "/");

    std::set<std::string> blockNames;
    std::set<std::string> volumes;
    bool gap = false;
    for (int index = 0; index < 26; ++index) {
        const MappedDrive *drive = map.drive(index);
        if (first && index >= 3) {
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
        if (drive->volume) {
            check(!drive->volume->mountPoint.empty());
            check(volumes.insert(volumeOf(*drive)).second);
        }
    }
}

// Every volume of before that is a volume of after is on the same letter.
void checkLettersKept(const DriveMap &before, const DriveMap &after)
{
    std::map<std::string, int> letters;
    for (int index = 0; index < 26; ++index) {
        if (const MappedDrive *drive = after.drive(index); drive && drive->volume)
            letters.emplace(volumeOf(*drive), index);
    }
    for (int index = 0; index < 26; ++index) {
        const MappedDrive *drive = before.drive(index);
        if (!drive || !drive->volume)
            continue;
        const auto kept = letters.find(volumeOf(*drive));
        check(kept == letters.end() || kept->second == index);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FixtureRoot root;
    std::string_view input(reinterpret_cast<const char *>(data), size);
    std::optional<DriveMap> map;
    for (int table = 0; table < MostTables && (table == 0 || !input.empty()); ++table) {
        const std::size_t end = input.find('\0');
        const auto mounts = reachableMounts(parseMountTable(input.substr(0, end)));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);

        DriveMap next = map ? DriveMap(mounts, root.devices, *map) : DriveMap(mounts, root.devices);
        checkMap(next, !map);
        if (map)
            checkLettersKept(*map, next);
        const DriveMap again(mounts, root.devices, next);
        for (int index = -1; index <= 26; ++index)
            check(described(again.drive(index)) == described(next.drive(index)));
        map.emplace(std::move(next));
    }
    return 0;
}
