#pragma once

#include "systemfiles.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One line of /proc/self/mountinfo.
struct MountEntry
{
    std::string id;
    std::string parentId;
    std::string number; // "major:minor" of the mounted file system
    std::string mountPoint; // unescaped, as the process sees it
    std::string fileSystem;
    std::string source;
};

// The lines of a mountinfo text, in table order; lines that are not mount lines are left out.
std::vector<MountEntry> parseMountTable(std::string_view text);

// The mounts that a path can reach, in table order. The process's root is the mount on "/" whose
// parent is not listed; nothing mounted on top of it is reached, since every path starts below
// it. Any other mount is reached when its parent is and no mount covers it: none stacked on it,
// none of its parent's on a folder above it, no later one of its parent's on the same point.
// A mount whose parent is not listed is taken as reached: the table says nothing against it.
std::vector<MountEntry> reachableMounts(const std::vector<MountEntry> &entries);

// The mountinfo file of a root folder, read again only when it changed. The kernel's file
// signals a change to poll() (POLLPRI) on the descriptor kept open; any other file (a test's
// fixture, a file of a tree in memory) is read again and compared at every refresh.
class MountTableFile
{
public:
    explicit MountTableFile(
        std::filesystem::path file, std::shared_ptr<const SystemFiles> files = localSystemFiles());
    ~MountTableFile();
    MountTableFile(const MountTableFile &) = delete;
    MountTableFile &operator=(const MountTableFile &) = delete;

    // Reads the file when it may have changed; true when its text differs from the last one
    // (and at the first call). A file that cannot be read reads as empty.
    bool refresh();
    const std::string &text() const { return m_text; }

private:
    std::string readText();

    std::filesystem::path m_file;
    std::shared_ptr<const SystemFiles> m_files;
    int m_descriptor = -1; // kept open for the kernel's file only
    bool m_read = false;
    std::string m_text;
};
