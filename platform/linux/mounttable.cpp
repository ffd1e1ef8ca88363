#include "mounttable.h"

#include <libmount/libmount.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// The kernel's table of this process, the one file libmount's monitor watches.
constexpr std::string_view KernelMountTable = "/proc/self/mountinfo";

struct TableRelease
{
    void operator()(libmnt_table *table) const { mnt_unref_table(table); }
};
using Table = std::unique_ptr<libmnt_table, TableRelease>;

struct IteratorRelease
{
    void operator()(libmnt_iter *iterator) const { mnt_free_iter(iterator); }
};

struct StreamClose
{
    void operator()(std::FILE *stream) const { std::fclose(stream); }
};

std::string textOf(const char *field)
{
    return field ? std::string(field) : std::string();
}

// The lines libmount read as mountinfo lines; it reads a table whose first line is not one as
// another kind of table, whose lines give no mount.
std::vector<MountEntry> entriesOf(libmnt_table *table)
{
    std::vector<MountEntry> entries;
    const std::unique_ptr<libmnt_iter, IteratorRelease> iterator(mnt_new_iter(MNT_ITER_FORWARD));
    libmnt_fs *fs = nullptr;
    while (iterator && mnt_table_next_fs(table, iterator.get(), &fs) == 0) {
        if (!mnt_fs_is_kernel(fs))
            continue;
        const dev_t number = mnt_fs_get_devno(fs);
        MountEntry entry;
        entry.id = mnt_fs_get_id(fs);
        entry.parentId = mnt_fs_get_parent_id(fs);
        entry.number = std::to_string(major(number)) + ':' + std::to_string(minor(number));
        entry.root = textOf(mnt_fs_get_root(fs));
        entry.mountPoint = textOf(mnt_fs_get_target(fs));
        entry.fileSystem = textOf(mnt_fs_get_fstype(fs));
        entry.source = textOf(mnt_fs_get_source(fs));
        entry.fileSystemOptions = textOf(mnt_fs_get_fs_options(fs));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The key of a mount point in one parent mount.
std::string placeKey(int parentId, std::string_view mountPoint)
{
    std::string key = std::to_string(parentId);
    key += '\0';
    key += mountPoint;
    return key;
}

// Which mounts a path reaches, as the kernel walks a path: from the process's root down, into the
// topmost mount on each folder it passes.
class Reachability
{
public:
    explicit Reachability(const std::vector<MountEntry> &entries)
        : m_entries(entries)
        , m_placeState(entries.size(), State::Unknown)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            m_firstWithId.emplace(entries[i].id, i);
            m_lastAtPlace[placeKey(entries[i].parentId, entries[i].mountPoint)] = i;
        }
        // The process's root: on "/", its parent not listed (or itself, for a namespace's first
        // mount); failing that, in a table that lists more than the kernel would, the first "/".
        for (const bool parentListed : {false, true}) {
            for (std::size_t i = 0; i < entries.size() && !m_root; ++i) {
                if (entries[i].mountPoint == "/" && (parentListed || isTop(i)))
                    m_root = i;
            }
        }
    }

    bool reached(std::size_t index)
    {
        // A path starts inside the root, so what is stacked on the root is never crossed into.
        return placeReached(index) && (index == m_root || !hasMountOnTop(index));
    }

private:
    enum class State { Unknown, Visiting, Reached, NotReached };

    // Whether a path reaches the place where the mount sits, so that it would lead into the mount
    // were nothing stacked on it. Up the chain of parents to an entry that decides on its own,
    // then every entry on the way gets the answer; no recursion, as a table may nest deeply.
    // A loop of parents is not reached.
    bool placeReached(std::size_t index)
    {
        std::vector<std::size_t> chain;
        std::size_t current = index;
        std::optional<bool> answer;
        while (!answer) {
            if (m_placeState[current] != State::Unknown) {
                answer = m_placeState[current] == State::Reached;
                break;
            }
            m_placeState[current] = State::Visiting;
            chain.push_back(current);
            answer = placeDecidedAlone(current);
            if (!answer)
                current = m_firstWithId.at(m_entries[current].parentId);
        }
        for (const std::size_t entry : chain)
            m_placeState[entry] = *answer ? State::Reached : State::NotReached;
        return *answer;
    }

    // Nothing when the answer is the parent's place's.
    std::optional<bool> placeDecidedAlone(std::size_t index) const
    {
        const MountEntry &entry = m_entries[index];
        if (index == m_root)
            return true;
        // Another "/" sits on top of the root, or is a stray line of the table.
        if (entry.mountPoint == "/" || isCoveredInParent(index))
            return false;
        if (isTop(index))
            return true;
        // A mount on a folder inside its parent needs the parent itself reached (the root always
        // is); one stacked on the parent's own root is reached through the parent's place.
        const std::size_t parent = m_firstWithId.at(entry.parentId);
        if (entry.mountPoint != m_entries[parent].mountPoint && parent != m_root
            && hasMountOnTop(parent))
            return false;
        return std::nullopt;
    }

    bool isTop(std::size_t index) const
    {
        const MountEntry &entry = m_entries[index];
        return entry.parentId == entry.id || !m_firstWithId.contains(entry.parentId);
    }

    bool hasMountOnTop(std::size_t index) const
    {
        const MountEntry &entry = m_entries[index];
        const auto stacked = m_lastAtPlace.find(placeKey(entry.id, entry.mountPoint));
        return stacked != m_lastAtPlace.end() && stacked->second != index;
    }

    // A later mount of the same parent on the same point (as older kernels and hand-written
    // tables list them), or one on a folder above; "/" is the parent's own root, not above.
    bool isCoveredInParent(std::size_t index) const
    {
        const MountEntry &entry = m_entries[index];
        if (m_lastAtPlace.at(placeKey(entry.parentId, entry.mountPoint)) != index)
            return true;
        const std::string_view point = entry.mountPoint;
        std::size_t slash = point.find('/', 1);
        while (slash != std::string_view::npos) {
            if (m_lastAtPlace.contains(placeKey(entry.parentId, point.substr(0, slash))))
                return true;
            slash = point.find('/', slash + 1);
        }
        return false;
    }

    const std::vector<MountEntry> &m_entries;
    std::vector<State> m_placeState;
    std::unordered_map<int, std::size_t> m_firstWithId;
    std::unordered_map<std::string, std::size_t> m_lastAtPlace;
    std::optional<std::size_t> m_root;
};

} // namespace

std::vector<MountEntry> parseMountTable(std::string_view text)
{
    const Table table(mnt_new_table());
    if (!table || text.empty())
        return {};
    // A stream opened for reading leaves its buffer as it is.
    const std::unique_ptr<std::FILE, StreamClose> stream(
        ::fmemopen(const_cast<char *>(text.data()), text.size(), "r"));
    if (!stream)
        return {};
    mnt_table_parse_stream(table.get(), stream.get(), "mountinfo");
    return entriesOf(table.get());
}

std::vector<MountEntry> readMountTable(const std::filesystem::path &file, const SystemFiles &files)
{
    if (&files != localSystemFiles().get())
        return parseMountTable(files.read(file).value_or(std::string()));
    const Table table(mnt_new_table());
    if (!table || mnt_table_parse_file(table.get(), file.c_str()) != 0)
        return {};
    return entriesOf(table.get());
}

std::vector<MountEntry> reachableMounts(const std::vector<MountEntry> &entries)
{
    Reachability reachability(entries);
    std::vector<MountEntry> reachable;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (reachability.reached(i))
            reachable.push_back(entries[i]);
    }
    return reachable;
}

void MountTableFile::MonitorRelease::operator()(libmnt_monitor *monitor) const
{
    mnt_unref_monitor(monitor);
}

MountTableFile::MountTableFile(std::filesystem::path file, std::shared_ptr<const SystemFiles> files)
    : m_file(std::move(file))
    , m_files(std::move(files))
{
    if (m_files != localSystemFiles() || m_file != KernelMountTable)
        return;
    // Watching starts before the first reading, so no change falls between the two.
    m_monitor.reset(mnt_new_monitor());
    if (m_monitor
        && (mnt_monitor_enable_kernel(m_monitor.get(), 1) != 0
            || mnt_monitor_get_fd(m_monitor.get()) < 0))
        m_monitor.reset();
}

MountTableFile::~MountTableFile() = default;

bool MountTableFile::refresh()
{
    if (m_read && m_monitor) {
        constexpr int NoChange = 1;
        if (mnt_monitor_next_change(m_monitor.get(), nullptr, nullptr) == NoChange)
            return false;
        mnt_monitor_event_cleanup(m_monitor.get());
    }
    std::vector<MountEntry> entries = readMountTable(m_file, *m_files);
    const bool changed = !m_read || entries != m_entries;
    m_read = true;
    m_entries = std::move(entries);
    return changed;
}
