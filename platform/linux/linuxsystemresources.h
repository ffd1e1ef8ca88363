#pragma once

#include "platform/systemresources.h"

#include <filesystem>

// Free memory from proc/meminfo and the file-handle table from proc/sys/fs/file-nr.
// GDI resources stand for the free share of physical memory, user resources for the free
// share of the file-handle table, system resources for the smaller of the two.
class LinuxSystemResources : public SystemResources
{
public:
    // rootFolder holds proc/; production passes "/".
    explicit LinuxSystemResources(std::filesystem::path rootFolder = "/");

    std::int64_t GetFreeSpace() const override;
    int GetFreeSystemResources(int kind) const override;

private:
    int freeMemoryPercent() const;
    int freeFileHandlePercent() const;

    std::filesystem::path m_rootFolder;
};
