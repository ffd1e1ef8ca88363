#pragma once

#include "mounttable.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DriveMap;

// The drive map of one root folder, built again only when the mount table or the set of block
// devices changed: every query asks for it, and one click of the drive list asks many. Each map
// is made from the one before, so a letter keeps its volume for as long as this lives. The
// mount table tells when it changed (MountTableFile); the names in /sys/block are listed at
// each query, so a drive that comes without a mount (a CD-ROM drive plugged in) is seen too.
// What changes with the medium (its size) is for the queries to read themselves.
class LiveDriveMap
{
public:
    // The one map of rootFolder, shared by everyone who asks while it lives.
    static std::shared_ptr<LiveDriveMap> ofRootFolder(const std::filesystem::path &rootFolder);

    // A map of its own over files, which hold rootFolder's proc/ and sys/.
    explicit LiveDriveMap(std::filesystem::path rootFolder,
        std::shared_ptr<const SystemFiles> files = localSystemFiles());

    // The map as the machine stands now; it stays valid for as long as the caller holds it.
    std::shared_ptr<const DriveMap> current();

    const std::filesystem::path &rootFolder() const { return m_rootFolder; }
    const SystemFiles &files() const { return *m_files; }

private:
    std::mutex m_mutex;
    const std::filesystem::path m_rootFolder;
    const std::shared_ptr<const SystemFiles> m_files;
    const std::filesystem::path m_blockFolder; // listed at every query
    MountTableFile m_mountTable;
    std::vector<MountEntry> m_mounts; // those a path can reach
    std::vector<std::string> m_blockDeviceNames;
    std::shared_ptr<const DriveMap> m_map;
};
