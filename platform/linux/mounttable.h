#pragma once

#include "systemfiles.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct libmnt_monitor;

// One line of /proc/self/mountinfo.
struct MountEntry
{
    int id = 0;
    int parentId = 0;
    std::string number; // "major:minor" of the mounted file system
    std::string root; // the folder of the file system that is mounted there, "/" for all of it
    std::string mountPoint; // unescaped, as the process sees it
    std::string fileSystem;
    std::string source;
    std::string fileSystemOptions; // those of the file system itself, such as "rw,memory"

    bool operator==(const MountEntry &) const = default;
};

// The mount lines of a mountinfo text, in table order, as libmount reads them; lines that are not
// mount lines are left out, and so is every line of a text that does not begin with one.
std::vector<MountEntry> parseMountTable(std::string_view text);

// The mount lines of a mountinfo file read through files; nothing when it cannot be read. The
// machine's own files are read by libmount itself, which reads the kernel's table whole even while
// it changes.
std::vector<MountEntry> readMountTable(
    const std::filesystem::path &file, const SystemFiles &files = *localSystemFiles());

// The mounts that a path can reach, in table order. The process's root is the mount on "/" whose
// parent is not listed; nothing mounted on top of it is reached, since every path starts below
// it. Any other mount is reached when its parent is and no mount covers it: none stacked on it,
// none of its parent's on a folder above it, no later one of its parent's on the same point.
// A mount whose parent is not listed is taken as reached: the table says nothing against it.
std::vector<MountEntry> reachableMounts(const std::vector<MountEntry> &entries);

// The mountinfo file of a root folder, read again only when it changed. libmount's monitor tells
// when the kernel's own table changed; any other file (a test's fixture, a file of a tree in
// memory) is read again and compared at every refresh.
class MountTableFile
{
public:
    explicit MountTableFile(
        std::filesystem::path file, std::shared_ptr<const SystemFiles> files = localSystemFiles());
    ~MountTableFile();
    MountTableFile(const MountTableFile &) = delete;
    MountTableFile &operator=(const MountTableFile &) = delete;

    // Reads the file when it may have changed; true when its mounts differ from the last ones
    // (and at the first call). A file that cannot be read has no mounts.
    bool refresh();
    const std::vector<MountEntry> &entries() const { return m_entries; }

private:
    struct MonitorRelease
    {
        void operator()(libmnt_monitor *monitor) const;
    };

    std::filesystem::path m_file;
    std::shared_ptr<const SystemFiles> m_files;
    std::unique_ptr<libmnt_monitor, MonitorRelease> m_monitor; // for the kernel's table only
    bool m_read = false;
    std::vector<MountEntry> m_entries;
};
