#include "cgroupmemory.h"

#include "mounttable.h"

#include "platform/numbertext.h"

#include <libmount/libmount.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t LongestFigure = 64;
// cgroup v1 writes "no limit" as the largest count of pages in bytes, just below 2^63.
constexpr std::uint64_t Unlimited = std::uint64_t(1) << 62;

// A hierarchy of control groups that may limit memory, and its files that tell the limit and
// the memory used at each level.
struct Hierarchy
{
    std::string_view fileSystem;
    std::string_view
        controller; // as named in the mount's options and proc/self/cgroup; v2 has none
    std::string_view limitFile;
    std::string_view usageFile;
};

constexpr std::array<Hierarchy, 2> Hierarchies = {{
    {"cgroup2", "", "memory.max", "memory.current"},
    {"cgroup", "memory", "memory.limit_in_bytes", "memory.usage_in_bytes"},
}};

// Whether a list of names such as "rw,memory" or "cpu,cpuacct" holds the name.
bool namesOption(std::string_view list, std::string_view name)
{
    const std::string options(list);
    char *value = nullptr;
    std::size_t valueSize = 0;
    return mnt_optstr_get_option(options.c_str(), std::string(name).c_str(), &value, &valueSize)
        == 0;
}

// The process's group in the hierarchy, from proc/self/cgroup, whose lines read
// "id:controllers:path"; the line of cgroup v2 has the id 0 and no controllers.
std::optional<std::string_view> groupOf(std::string_view cgroups, const Hierarchy &hierarchy)
{
    while (!cgroups.empty()) {
        const std::string_view line = cgroups.substr(0, cgroups.find('\n'));
        cgroups.remove_prefix(std::min(line.size() + 1, cgroups.size()));
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first == line.npos ? first : first + 1);
        if (second == line.npos || line.size() == second + 1 || line[second + 1] != '/')
            continue;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        if (hierarchy.controller.empty() ? id == "0" && controllers.empty()
                                         : namesOption(controllers, hierarchy.controller))
            return line.substr(second + 1);
    }
    return std::nullopt;
}

bool isMountOf(const MountEntry &mount, const Hierarchy &hierarchy)
{
    return mount.fileSystem == hierarchy.fileSystem
        && (hierarchy.controller.empty()
            || namesOption(mount.fileSystemOptions, hierarchy.controller));
}

// The folders of the group and of every group above it up to the top of what the mount shows
// (the root of the mount); nothing when the mount does not show the group.
std::vector<fs::path> levelFolders(
    const fs::path &rootFolder, const MountEntry &mount, std::string_view group)
{
    const fs::path top = fs::path(mount.root).lexically_normal();
    fs::path below = fs::path(group).lexically_normal().lexically_relative(top);
    if (below.empty() || *below.begin() == "..")
        return {};
    const fs::path mountFolder = rootFolder / fs::path(mount.mountPoint).relative_path();
    std::vector<fs::path> folders;
    for (; below != "." && !below.empty(); below = below.parent_path())
        folders.push_back(mountFolder / below);
    folders.push_back(mountFolder);
    return folders;
}

// A figure as a control group file writes it: decimal digits, then a line end. "max" and
// anything else are no figure.
std::optional<std::uint64_t> figureIn(const fs::path &file, const SystemFiles &files)
{
    const std::optional<std::string> text = files.read(file, LongestFigure);
    if (!text)
        return std::nullopt;
    std::string_view figure = *text;
    if (figure.ends_with('\n'))
        figure.remove_suffix(1);
    return parsePlainDecimal(figure);
}

// Holds found to the limit of the group at folder, where it sets one.
void holdToLevel(std::optional<CgroupMemoryLimit> &found, const fs::path &folder,
    const Hierarchy &hierarchy, const SystemFiles &files)
{
    const std::optional<std::uint64_t> limit = figureIn(folder / hierarchy.limitFile, files);
    if (!limit || *limit >= Unlimited)
        return;
    const std::optional<std::uint64_t> usage = figureIn(folder / hierarchy.usageFile, files);
    if (!usage)
        return;
    const CgroupMemoryLimit level {*limit, *limit > *usage ? *limit - *usage : 0};
    if (!found)
        found = level;
    found->limit = std::min(found->limit, level.limit);
    found->room = std::min(found->room, level.room);
}

} // namespace

std::optional<CgroupMemoryLimit> cgroupMemoryLimit(const std::filesystem::path &rootFolder,
    const std::vector<MountEntry> &mounts, const SystemFiles &files)
{
    const std::string cgroups = files.read(rootFolder / "proc/self/cgroup").value_or(std::string());
    std::optional<CgroupMemoryLimit> found;
    for (const Hierarchy &hierarchy : Hierarchies) {
        const std::optional<std::string_view> group = groupOf(cgroups, hierarchy);
        if (!group)
            continue;
        for (const MountEntry &mount : mounts) {
            const std::vector<fs::path> folders = isMountOf(mount, hierarchy)
                ? levelFolders(rootFolder, mount, *group)
                : std::vector<fs::path>();
            for (const fs::path &folder : folders)
                holdToLevel(found, folder, hierarchy, files);
            if (!folders.empty())
                break;
        }
    }
    return found;
}
