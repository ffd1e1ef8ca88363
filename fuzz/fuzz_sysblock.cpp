// Any /sys/block tree gives drive answers without failing, and answers that agree: the input is
// a list of lines "path=content" (a file) or "path" (a folder) below sys/block, made in memory
// beside a fixed mount table that names disks by number, by name and by
// device-mapper name. Every letter is then asked what the drive list and Detail ask.
#include "fuzzcheck.h"

#include "fakes/memorysystemfiles.h"
#include "platform/linux/linuxdrivequeries.h"
#include "sysinfo/drivedetail.h"
#include "sysinfo/drivekind.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MostLines = 48;
constexpr std::size_t MostComponents = 4;
constexpr std::size_t LongestComponent = 40;

// Mounts by device number (8:1 on /, 8:17 and 11:0), by source name (sdc, a floppy) and by
// device-mapper name, a RAM disk and a share.
constexpr std::string_view MountTable = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                        "2 1 8:17 / /media/stick rw - vfat /dev/sdb1 rw\n"
                                        "3 1 0:40 / /srv rw - btrfs /dev/sdc rw\n"
                                        "4 1 0:41 / /home rw - ext4 /dev/mapper/vg-home rw\n"
                                        "5 1 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                                        "6 1 2:0 / /media/floppy rw - vfat /dev/fd0 rw\n"
                                        "7 1 0:42 / /mnt/ram rw - tmpfs tmpfs rw\n"
                                        "8 1 0:43 / /mnt/nas rw - nfs4 nas:/x rw\n"
                                        "9 1 7:0 / /snap/core ro - squashfs /dev/loop0 ro\n";

// Not on the disk: the tree lives in memory, and the few calls that still reach the disk (the
// device nodes, the root's file-system figures) find nothing there.
const fs::path RootFolder = "/kestra-fuzz-sysblock";

// The path below sys/block of a line, or nothing; components are plain names.
std::optional<std::string> pathOf(std::string_view text)
{
    std::string path;
    std::size_t components = 0;
    while (!text.empty()) {
        const std::size_t slash = text.find('/');
        const std::string_view name = text.substr(0, slash);
        text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
        if (name.empty())
            continue;
        if (name == "." || name == ".." || name.size() > LongestComponent
            || name.find('\0') != std::string_view::npos || ++components > MostComponents)
            return std::nullopt;
        path += '/';
        path += name;
    }
    if (components == 0)
        return std::nullopt;
    return path;
}

void addTree(MemorySystemFiles &files, const std::string &block, std::string_view input)
{
    std::size_t lines = 0;
    while (!input.empty() && lines++ < MostLines) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const std::size_t equals = line.find('=');
        const auto path = pathOf(line.substr(0, equals));
        if (!path)
            continue;
        if (equals == std::string_view::npos) {
            files.addFolder(block + *path);
            continue;
        }
        std::string content(line.substr(equals + 1));
        content += '\n';
        files.addFile(block + *path, content);
    }
}

// The answers of one input's drive queries, each asked of the program once: the program reads
// the tree afresh at every query, and the tree stays as it is for the whole input, so asking
// again (as the drive kind and Detail do) would only repeat the answer.
class AskedOnce : public DriveQueries
{
public:
    explicit AskedOnce(const DriveQueries &queries)
        : m_queries(queries)
    {
    }

    DriveType GetDriveType(int driveIndex) const override
    {
        return answer(m_types, driveIndex, [&] { return m_queries.GetDriveType(driveIndex); });
    }
    bool IsCdRomDrive(int driveIndex) const override
    {
        return answer(m_cdRoms, driveIndex, [&] { return m_queries.IsCdRomDrive(driveIndex); });
    }
    bool GetDeviceParams(int driveIndex, TDeviceParams &params) const override
    {
        const auto &[answered, given] = answer(m_params, driveIndex, [&] {
            TDeviceParams asked = params;
            const bool known = m_queries.GetDeviceParams(driveIndex, asked);
            // A refusal leaves the record as it was.
            check(known
                || (asked.deviceType == params.deviceType && asked.cylinders == params.cylinders
                    && asked.heads == params.heads
                    && asked.sectorsPerTrack == params.sectorsPerTrack
                    && asked.smallTotalSectors == params.smallTotalSectors
                    && asked.largeTotalSectors == params.largeTotalSectors));
            return std::pair(known, asked);
        });
        if (answered)
            params = given;
        return answered;
    }
    bool GetMediaId(int driveNumber, TMediaId &info) const override
    {
        const auto &[answered, given] = answer(m_mediaIds, driveNumber, [&] {
            TMediaId asked;
            const bool known = m_queries.GetMediaId(driveNumber, asked);
            return std::pair(known, asked);
        });
        info = given;
        return answered;
    }
    std::int64_t DiskFreeBytes(int driveNumber) const override
    {
        return m_queries.DiskFreeBytes(driveNumber);
    }
    std::int64_t DiskTotalBytes(int driveNumber) const override
    {
        return m_queries.DiskTotalBytes(driveNumber);
    }

private:
    template<typename Answer, typename Ask>
    static const Answer &answer(std::map<int, Answer> &answers, int drive, Ask ask)
    {
        auto found = answers.find(drive);
        if (found == answers.end())
            found = answers.emplace(drive, ask()).first;
        return found->second;
    }

    const DriveQueries &m_queries;
    mutable std::map<int, DriveType> m_types;
    mutable std::map<int, bool> m_cdRoms;
    mutable std::map<int, std::pair<bool, TDeviceParams>> m_params;
    mutable std::map<int, std::pair<bool, TMediaId>> m_mediaIds;
};

bool isFloppyDeviceType(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 7 || type == 9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const fs::path mountTable = RootFolder / "proc/self/mountinfo";
    static const std::string block = RootFolder / "sys/block";
    const auto files = std::make_shared<MemorySystemFiles>();
    files->addFile(mountTable, MountTable);
    files->addFolder(block);
    addTree(*files, block, std::string_view(reinterpret_cast<const char *>(data), size));

    // A new one each time, over this input's tree alone.
    const LinuxDriveQueries program(RootFolder, files);
    const AskedOnce queries(program);
    check(queries.GetDriveType(2) != DriveType::NoDrive);
    // Letters from C on follow one another, so the first one without a drive ends them.
    bool pastLastDrive = false;
    for (int index = -1; index <= 26 && !pastLastDrive; ++index) {
        const DriveType type = queries.GetDriveType(index);
        pastLastDrive = index > 2 && type == DriveType::NoDrive;
        const TDriveKind kind = DriveKind(queries, index);
        check((type == DriveType::NoDrive) == (kind == dkInvalid));
        check(!queries.IsCdRomDrive(index) || type == DriveType::Remote);

        TDeviceParams params;
        params.heads = 77;
        const bool answered = queries.GetDeviceParams(index, params);
        const std::string detail = DriveDetailText(queries, index + 1);
        if (!answered) {
            check(params.heads == 77);
            check(detail == " ");
            continue;
        }
        // CD-ROM and network drives answer no parameter request.
        check(type == DriveType::Fixed || type == DriveType::Removable);
        check(detail.starts_with("Cyls="));
        check(params.smallTotalSectors == 0 || params.largeTotalSectors == 0);
        check(params.largeTotalSectors == 0 || params.largeTotalSectors >= 65536);
        if (isFloppyDeviceType(params.deviceType)) {
            check(index <= 1 && kind == dkFloppy && params.heads == 2);
            continue;
        }
        check(params.deviceType == 5 && params.heads > 0 && params.sectorsPerTrack > 0);
        const std::uint64_t total = params.smallTotalSectors + params.largeTotalSectors;
        const std::uint64_t cylinders = total / (params.heads * params.sectorsPerTrack);
        check(params.cylinders == (cylinders > 65535 ? 65535 : cylinders));
        check(kind == (type == DriveType::Fixed ? dkFixed : dkRemovable));
    }
    return 0;
}
