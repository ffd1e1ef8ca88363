#include "linuxsystemresources.h"

#include "cgroupmemory.h"

#include "platform/numbertext.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint64_t BytesPerKilobyte = 1024;

// Exact arithmetic on products of two 64-bit figures.
__extension__ typedef unsigned __int128 WideUnsigned;

// The whole of a small file; empty when it cannot be read. A plain read spares a stream per
// query, and /proc files tell no size beforehand.
std::string fileText(const std::filesystem::path &file)
{
    std::string text;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(descriptor, buffer, sizeof buffer);
        if (length > 0)
            text.append(buffer, static_cast<std::size_t>(length));
        else if (length == 0 || errno != EINTR)
            break;
    }
    ::close(descriptor);
    return text;
}

bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\v'
        || character == '\f' || character == '\r';
}

// The first count words of text, fewer when it has fewer; words are split at blanks.
std::vector<std::string_view> leadingWords(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> words;
    std::size_t position = 0;
    while (words.size() < count) {
        while (position < text.size() && isBlank(text[position]))
            ++position;
        if (position == text.size())
            break;
        const std::size_t start = position;
        while (position < text.size() && !isBlank(text[position]))
            ++position;
        words.push_back(text.substr(start, position - start));
    }
    return words;
}

// The figure of the first "Name: value kB" line of meminfo with that name, in kilobytes.
std::optional<std::uint64_t> memoryFigure(std::string_view meminfo, std::string_view name)
{
    std::size_t start = 0;
    while (start < meminfo.size()) {
        const std::size_t end = std::min(meminfo.find('\n', start), meminfo.size());
        const std::vector<std::string_view> words
            = leadingWords(meminfo.substr(start, end - start), 2);
        if (words.size() == 2 && words[0].size() == name.size() + 1 && words[0].starts_with(name)
            && words[0].back() == ':')
            return parsePlainDecimal(words[1]);
        start = end + 1;
    }
    return std::nullopt;
}

// The whole percent of part in total, rounded down and held to 0..100; 0 for an empty total.
// Exact: a share worked out in floating point can fall just below a whole percent.
int percentOf(WideUnsigned part, WideUnsigned total)
{
    if (total == 0)
        return 0;
    return static_cast<int>(std::min<WideUnsigned>(part * 100 / total, 100));
}

} // namespace

// The memory this process may have, in bytes: of the system's, no more than its control groups'
// limits allow.
struct LinuxSystemResources::MemoryFigures
{
    std::optional<WideUnsigned> available;
    std::optional<WideUnsigned> total;
};

LinuxSystemResources::LinuxSystemResources(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder))
    , m_mountTable(m_rootFolder / "proc/self/mountinfo")
{
}

LinuxSystemResources::MemoryFigures LinuxSystemResources::memory() const
{
    const std::string meminfo = fileText(m_rootFolder / "proc/meminfo");
    MemoryFigures figures;
    if (const auto available = memoryFigure(meminfo, "MemAvailable"))
        figures.available = WideUnsigned(*available) * BytesPerKilobyte;
    if (const auto total = memoryFigure(meminfo, "MemTotal"))
        figures.total = WideUnsigned(*total) * BytesPerKilobyte;
    const std::lock_guard lock(m_mutex);
    m_mountTable.refresh();
    if (const auto limit = cgroupMemoryLimit(m_rootFolder, m_mountTable.entries())) {
        if (figures.available)
            figures.available = std::min<WideUnsigned>(*figures.available, limit->room);
        if (figures.total)
            figures.total = std::min<WideUnsigned>(*figures.total, limit->limit);
    }
    return figures;
}

std::int64_t LinuxSystemResources::GetFreeSpace() const
{
    const std::optional<WideUnsigned> available = memory().available;
    constexpr auto largest = static_cast<WideUnsigned>(std::numeric_limits<std::int64_t>::max());
    if (!available || *available > largest)
        return 0;
    return static_cast<std::int64_t>(*available);
}

int LinuxSystemResources::GetFreeSystemResources(int kind) const
{
    switch (kind) {
    case 0:
        return std::min(freeMemoryPercent(), freeFileHandlePercent());
    case 1:
        return freeMemoryPercent();
    case 2:
        return freeFileHandlePercent();
    default:
        return 0;
    }
}

int LinuxSystemResources::freeMemoryPercent() const
{
    const MemoryFigures figures = memory();
    if (!figures.available || !figures.total)
        return 0;
    return percentOf(*figures.available, *figures.total);
}

// file-nr holds the allocated handles, the allocated but unused ones, and the maximum.
int LinuxSystemResources::freeFileHandlePercent() const
{
    const std::string text = fileText(m_rootFolder / "proc/sys/fs/file-nr");
    const std::vector<std::string_view> words = leadingWords(text, 3);
    if (words.size() < 3)
        return 0;
    const std::optional<std::uint64_t> allocated = parsePlainDecimal(words[0]);
    const std::optional<std::uint64_t> unused = parsePlainDecimal(words[1]);
    const std::optional<std::uint64_t> maximum = parsePlainDecimal(words[2]);
    if (!allocated || !unused || !maximum || *unused > *allocated)
        return 0;
    const std::uint64_t used = *allocated - *unused;
    return used >= *maximum ? 0 : percentOf(*maximum - used, *maximum);
}
