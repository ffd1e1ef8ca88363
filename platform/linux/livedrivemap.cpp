/*
 * Hands out one LiveDriveMap per root folder and rebuilds its DriveMap only when something it
 * depends on moved. ofRootFolder keeps weak references keyed by the normalized root, so callers
 * share a map while any of them holds it. current() refreshes the mount table and lists the block
 * devices under one lock, and builds a new DriveMap from the previous one when either changed.
 */
#include "livedrivemap.h"

#include "blockdevices.h"
#include "drivemap.h"

#include <map>

std::shared_ptr<LiveDriveMap> LiveDriveMap::ofRootFolder(const std::filesystem::path &rootFolder)
{
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<LiveDriveMap>> maps;
    const std::lock_guard lock(mutex);
    // Released maps are pruned at each call, so the registry only holds roots still in use.
    std::erase_if(maps, [](const auto &entry) { return entry.second.expired(); });
    std::filesystem::path key = rootFolder.lexically_normal();
    // "/" has no relative path and so stays "/" rather than becoming empty.
    if (!key.has_filename() && key.has_relative_path())
        key = key.parent_path(); // "/tmp/root/" is "/tmp/root"
    std::weak_ptr<LiveDriveMap> &entry = maps[key];
    std::shared_ptr<LiveDriveMap> map = entry.lock();
    if (!map) {
        // The map keeps the folder as the caller gave it; only the registry key is normalized.
        map = std::make_shared<LiveDriveMap>(rootFolder);
        entry = map;
    }
    return map;
}

LiveDriveMap::LiveDriveMap(
    std::filesystem::path rootFolder, std::shared_ptr<const SystemFiles> files)
    : m_rootFolder(std::move(rootFolder))
    , m_files(std::move(files))
    , m_blockFolder(m_rootFolder / "sys/block")
    , m_mountTable(m_rootFolder / "proc/self/mountinfo", m_files)
{
}

std::shared_ptr<const DriveMap> LiveDriveMap::current()
{
    const std::lock_guard lock(m_mutex);
    const bool mountsChanged = m_mountTable.refresh();
    if (mountsChanged)
        m_mounts = reachableMounts(m_mountTable.entries());
    std::vector<std::string> names = blockDeviceNamesIn(m_blockFolder, *m_files);
    // The !m_map test covers the first call, when nothing has been built yet.
    if (mountsChanged || names != m_blockDeviceNames || !m_map) {
        m_blockDeviceNames = std::move(names);
        const auto devices = readBlockDevices(m_rootFolder, m_blockDeviceNames, *m_files);
        // Passing the old map lets the new one carry over what it assigned before.
        m_map = m_map ? std::make_shared<const DriveMap>(m_mounts, devices, *m_map)
                      : std::make_shared<const DriveMap>(m_mounts, devices);
    }
    return m_map;
}
