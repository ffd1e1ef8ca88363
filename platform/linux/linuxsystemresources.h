#pragma once

#include "mounttable.h"

#include "platform/systemresources.h"

#include <filesystem>
#include <mutex>

// Free memory from proc/meminfo and the file-handle table from proc/sys/fs/file-nr.
// The memory the process may have is held to its control groups' limits (cgroupMemoryLimit):
// free memory is the smaller of the system's available memory and the room left under them,
// and of all memory, the smaller of the system's and the limits.
// GDI resources stand for the free share of that memory, user resources for the free share of
// the file-handle table, system resources for the smaller of the two.
class LinuxSystemResources : public SystemResources
{
public:
    // rootFolder holds proc/; production passes "/".
    explicit LinuxSystemResources(std::filesystem::path rootFolder = "/");

    std::int64_t GetFreeSpace() const override;
    int GetFreeSystemResources(int kind) const override;

private:
    struct MemoryFigures;

    MemoryFigures memory() const;
    int freeMemoryPercent() const;
    int freeFileHandlePercent() const;

    std::filesystem::path m_rootFolder;
    mutable std::mutex m_mutex;
    mutable MountTableFile m_mountTable; // where the control groups are
};
