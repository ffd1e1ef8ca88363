#pragma once

#include "platform/linux/systemfiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A tree of files and folders held in memory, by absolute path, read as the drive code reads the
// machine's. Like the disk, it refuses a file where a folder is and anything below a file.
class MemorySystemFiles : public SystemFiles
{
public:
    // Makes the folder and those above it; false where a file is in the way.
    bool addFolder(const std::filesystem::path &folder) { return addFolderAt(folder.native()); }

    // Makes or replaces the file, and the folders above it; false where a folder is at the path
    // or a file above it.
    bool addFile(const std::filesystem::path &file, std::string_view content)
    {
        const std::string_view path = file.native();
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos || slash + 1 == path.size() || m_folders.contains(path))
            return false;
        const std::string_view parent = slash == 0 ? std::string_view("/") : path.substr(0, slash);
        if (!addFolderAt(parent))
            return false;
        const auto [entry, added] = m_files.try_emplace(std::string(path), content);
        if (added)
            addName(parent, path.substr(slash + 1));
        else
            entry->second = content;
        return true;
    }

    std::optional<std::string> read(
        const std::filesystem::path &file, std::size_t limit) const override
    {
        const auto entry = m_files.find(file.native());
        if (entry == m_files.end())
            return std::nullopt;
        return entry->second.substr(0, limit);
    }

    std::vector<std::string> entryNames(const std::filesystem::path &folder) const override
    {
        std::string_view path = folder.native();
        while (path.size() > 1 && path.ends_with('/'))
            path.remove_suffix(1);
        const auto entry = m_folders.find(path);
        return entry == m_folders.end() ? std::vector<std::string>() : entry->second;
    }

    bool exists(const std::filesystem::path &path) const override
    {
        std::string_view name = path.native();
        while (name.size() > 1 && name.ends_with('/'))
            name.remove_suffix(1);
        return m_files.contains(name) || m_folders.contains(name);
    }

private:
    bool addFolderAt(std::string_view path)
    {
        while (path.size() > 1 && path.ends_with('/'))
            path.remove_suffix(1);
        if (!path.starts_with('/') || m_files.contains(path))
            return false;
        if (m_folders.contains(path))
            return true;
        if (path.size() > 1) {
            const std::size_t slash = path.rfind('/');
            const std::string_view parent
                = slash == 0 ? std::string_view("/") : path.substr(0, slash);
            if (!addFolderAt(parent))
                return false;
            addName(parent, path.substr(slash + 1));
        }
        m_folders.try_emplace(std::string(path));
        return true;
    }

    // Kept sorted, as the names of a folder listed on the disk mostly come.
    void addName(std::string_view folder, std::string_view name)
    {
        std::vector<std::string> &names = m_folders.find(folder)->second;
        const auto place = std::lower_bound(names.begin(), names.end(), name);
        if (place == names.end() || *place != name)
            names.insert(place, std::string(name));
    }

    std::map<std::string, std::string, std::less<>> m_files;
    std::map<std::string, std::vector<std::string>, std::less<>> m_folders; // with their names
};
