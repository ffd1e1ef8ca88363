#pragma once

#include "systemfiles.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct MountEntry;

// The memory limits that hold the process: those of its control group and of every group above
// it that its mount shows.
struct CgroupMemoryLimit
{
    std::uint64_t limit = 0; // the smallest limit, in bytes
    std::uint64_t room = 0; // the least room left under any limit, in bytes; 0 when one is reached
};

// The limits from rootFolder's proc/self/cgroup and the groups' folders where the mounts (of
// its mount table) show them: memory.max less memory.current of cgroup v2, or
// memory.limit_in_bytes less memory.usage_in_bytes of the memory controller of cgroup v1, at each
// level. Nothing when no level sets a limit.
std::optional<CgroupMemoryLimit> cgroupMemoryLimit(const std::filesystem::path &rootFolder,
    const std::vector<MountEntry> &mounts, const SystemFiles &files = *localSystemFiles());
