#include "mounttable.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::size_t FirstOptionalField = 6;

// Mount points are written with octal escapes for blanks, tabs, newlines and backslashes.
std::string unescaped(std::string_view field)
{
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1])
            && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            text += static_cast<char>(
                ((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        text += field[i];
    }
    return text;
}

std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t start = line.find_first_not_of(' '); start != std::string_view::npos;) {
        const std::size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(' ', end);
    }
    return words;
}

// Lines of mountinfo: id, parent, major:minor, root, mount point, options, optional fields,
// "-", file-system type, source, super options.
std::optional<MountEntry> entryOf(std::string_view line)
{
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() <= FirstOptionalField)
        return std::nullopt;
    const auto separator = std::find(words.begin() + FirstOptionalField, words.end(), "-");
    const auto separatorIndex = static_cast<std::size_t>(separator - words.begin());
    if (separatorIndex + 1 >= words.size())
        return std::nullopt;
    MountEntry entry;
    entry.id = words[0];
    entry.parentId = words[1];
    entry.number = words[2];
    entry.mountPoint = unescaped(words[4]);
    entry.fileSystem = words[separatorIndex + 1];
    if (separatorIndex + 2 < words.size())
        entry.source = unescaped(words[separatorIndex + 2]);
    return entry;
}

// The key of a mount point in one parent mount.
std::string placeKey(const std::string &parentId, std::string_view mountPoint)
{
    std::string key = parentId;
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
    std::unordered_map<std::string, std::size_t> m_firstWithId;
    std::unordered_map<std::string, std::size_t> m_lastAtPlace;
    std::optional<std::size_t> m_root;
};

} // namespace

std::vector<MountEntry> parseMountTable(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (auto entry = entryOf(text.substr(0, end)))
            entries.push_back(std::move(*entry));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return entries;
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

MountTableFile::MountTableFile(std::filesystem::path file, std::shared_ptr<const SystemFiles> files)
    : m_file(std::move(file))
    , m_files(std::move(files))
{
}

MountTableFile::~MountTableFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool MountTableFile::refresh()
{
    if (m_read && m_descriptor >= 0) {
        pollfd change {m_descriptor, POLLPRI, 0};
        if (::poll(&change, 1, 0) <= 0 || (change.revents & (POLLPRI | POLLERR)) == 0)
            return false;
    }
    std::string text = readText();
    const bool changed = !m_read || text != m_text;
    m_read = true;
    m_text = std::move(text);
    return changed;
}

std::string MountTableFile::readText()
{
    // Only the kernel's own file can be watched; the descriptor belongs to the machine's files.
    if (m_files != localSystemFiles())
        return m_files->read(m_file).value_or(std::string());
    int descriptor = m_descriptor;
    if (descriptor < 0) {
        descriptor = ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return {};
        struct statfs fileSystem = {};
        if (::fstatfs(descriptor, &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC)
            m_descriptor = descriptor;
    } else if (::lseek(descriptor, 0, SEEK_SET) != 0) {
        return {};
    }
    std::string text;
    std::array<char, 65536> buffer;
    for (;;) {
        const ssize_t length = ::read(descriptor, buffer.data(), buffer.size());
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(length));
    }
    if (descriptor != m_descriptor)
        ::close(descriptor);
    return text;
}
