// Any meminfo, file-nr and control group files give the memory and resource figures without
// failing: percentages from 0 to 100, the system share the smaller of the other two, a figure
// other than 0 only from fields that are plain decimal numbers, and never more free memory under
// a group's limit than without it. Files in the kernel's own format give exactly the figures
// their numbers make.
//
// Input: a first byte 0xFF followed by five 8-byte numbers (MemTotal, MemAvailable, allocated,
// unused and maximum file handles), or seven (with the memory.max and memory.current of the
// process's cgroup v2 group), writes files in the kernel's format; any other input is the texts
// of meminfo, file-nr, proc/self/cgroup, and the group /kestra's memory.max and memory.current,
// separated by NUL bytes (a missing one: no such file). The mount table puts cgroup v2 at
// /sys/fs/cgroup.
#include "fuzzcheck.h"

#include "platform/linux/linuxsystemresources.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct FixtureRoot
{
    FixtureRoot()
    {
        folder = fs::temp_directory_path()
            / ("kestra-fuzz-systemresources-" + std::to_string(getpid()));
        fs::create_directories(folder / "proc/sys/fs");
        fs::create_directories(folder / "proc/self");
        fs::create_directories(group());
        std::ofstream(folder / "proc/self/mountinfo")
            << "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
               "2 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n";
    }
    ~FixtureRoot()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }

    fs::path meminfo() const { return folder / "proc/meminfo"; }
    fs::path fileNr() const { return folder / "proc/sys/fs/file-nr"; }
    fs::path cgroup() const { return folder / "proc/self/cgroup"; }
    fs::path group() const { return folder / "sys/fs/cgroup/kestra"; }

    fs::path folder;
};

const FixtureRoot &root()
{
    static const FixtureRoot fixture;
    return fixture;
}

// Rewrites the file in place and then sets its length: emptying it first would make the file
// system write it out at every close, several times slower.
void writeFile(const fs::path &file, std::string_view text)
{
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    check(descriptor >= 0);
    check(pwrite(descriptor, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
    check(ftruncate(descriptor, static_cast<off_t>(text.size())) == 0);
    close(descriptor);
}

// The file with the text, or no file for nothing.
void writeOrRemove(const fs::path &file, std::optional<std::string_view> text)
{
    std::error_code error;
    if (text)
        writeFile(file, *text);
    else
        fs::remove(file, error);
}

struct Figures
{
    std::int64_t freeBytes;
    int system;
    int gdi;
    int user;
};

Figures figures()
{
    const LinuxSystemResources resources(root().folder);
    const Figures read {resources.GetFreeSpace(), resources.GetFreeSystemResources(0),
        resources.GetFreeSystemResources(1), resources.GetFreeSystemResources(2)};
    check(resources.GetFreeSystemResources(3) == 0 && resources.GetFreeSystemResources(-1) == 0);
    check(read.freeBytes >= 0);
    for (const int percent : {read.system, read.gdi, read.user})
        check(percent >= 0 && percent <= 100);
    check(read.system == std::min(read.gdi, read.user));
    return read;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigits(std::string_view word)
{
    return !word.empty()
        && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The words of a text split at blanks.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && isBlank(text[position]))
            ++position;
        const std::size_t start = position;
        while (position < text.size() && !isBlank(text[position]))
            ++position;
        if (position > start)
            found.push_back(text.substr(start, position - start));
    }
    return found;
}

// A meminfo line "Name: digits ..." for the name.
bool hasPlainField(std::string_view meminfo, std::string_view name)
{
    std::size_t start = 0;
    while (start <= meminfo.size()) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos)
            end = meminfo.size();
        const std::vector<std::string_view> line = words(meminfo.substr(start, end - start));
        if (line.size() >= 2 && line[0].size() == name.size() + 1 && line[0].starts_with(name)
            && line[0].back() == ':' && isDigits(line[1]))
            return true;
        start = end + 1;
    }
    return false;
}

// The parts of the input between NUL bytes; nothing for the parts it does not have.
std::array<std::optional<std::string_view>, 5> partsOf(std::string_view input)
{
    std::array<std::optional<std::string_view>, 5> parts;
    for (auto &part : parts) {
        const std::size_t end = input.find('\0');
        part = input.substr(0, end);
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return parts;
}

void checkAnyText(std::string_view input)
{
    const auto [meminfo, fileNr, cgroup, limit, usage] = partsOf(input);
    writeFile(root().meminfo(), *meminfo);
    writeOrRemove(root().fileNr(), fileNr);
    writeOrRemove(root().group() / "memory.max", limit);
    writeOrRemove(root().group() / "memory.current", usage);

    writeOrRemove(root().cgroup(), std::nullopt);
    const Figures unlimited = figures();
    check(unlimited.freeBytes % 1024 == 0);
    writeOrRemove(root().cgroup(), cgroup);
    const Figures read = figures();
    check(unlimited.freeBytes == 0 || read.freeBytes <= unlimited.freeBytes);
    check(read.user == unlimited.user);

    if (read.freeBytes != 0)
        check(hasPlainField(*meminfo, "MemAvailable"));
    if (read.gdi != 0)
        check(hasPlainField(*meminfo, "MemAvailable") && hasPlainField(*meminfo, "MemTotal"));
    if (read.user != 0) {
        const std::vector<std::string_view> fields = words(fileNr.value_or(std::string_view()));
        check(fields.size() >= 3 && isDigits(fields[0]) && isDigits(fields[1])
            && isDigits(fields[2]));
    }
}

std::uint64_t numberAt(const std::uint8_t *data)
{
    std::uint64_t number;
    std::memcpy(&number, data, sizeof number);
    return number;
}

// The whole percent of part in total, rounded down, held to 0..100; 0 for an empty total.
int exactPercent(__int128 part, __int128 total)
{
    if (total <= 0 || part <= 0)
        return 0;
    return static_cast<int>(std::min<__int128>(part * 100 / total, 100));
}

// With limits, the group's memory.max and memory.current; without, no group at all.
void checkKernelFormat(const std::uint8_t *data, bool withLimits)
{
    // Kilobyte figures whose bytes fit a signed 64-bit number, as any machine's do.
    const std::uint64_t total = numberAt(data) % (std::uint64_t(1) << 53);
    const std::uint64_t available = numberAt(data + 8) % (std::uint64_t(1) << 53);
    const std::uint64_t allocated = numberAt(data + 16);
    const std::uint64_t unused = numberAt(data + 24);
    const std::uint64_t maximum = numberAt(data + 32);

    char text[256];
    const int length = std::snprintf(text, sizeof text,
        "MemTotal:       %8llu kB\nMemFree:        %8llu kB\nMemAvailable:   %8llu kB\n"
        "HugePages_Total:       0\n",
        static_cast<unsigned long long>(total), static_cast<unsigned long long>(available / 2),
        static_cast<unsigned long long>(available));
    writeFile(root().meminfo(), std::string_view(text, static_cast<std::size_t>(length)));
    const int handlesLength = std::snprintf(text, sizeof text, "%llu\t%llu\t%llu\n",
        static_cast<unsigned long long>(allocated), static_cast<unsigned long long>(unused),
        static_cast<unsigned long long>(maximum));
    writeFile(root().fileNr(), std::string_view(text, static_cast<std::size_t>(handlesLength)));

    __int128 free = __int128(available) * 1024;
    __int128 all = __int128(total) * 1024;
    writeOrRemove(root().cgroup(), std::nullopt);
    if (withLimits) {
        const std::uint64_t limit = numberAt(data + 40);
        const std::uint64_t usage = numberAt(data + 48);
        writeOrRemove(root().cgroup(), "0::/kestra\n");
        writeFile(root().group() / "memory.max", std::to_string(limit) + "\n");
        writeFile(root().group() / "memory.current", std::to_string(usage) + "\n");
        // 2^62 bytes and more is cgroup v1's way of writing no limit.
        if (limit < (std::uint64_t(1) << 62)) {
            free = std::min<__int128>(free, limit > usage ? limit - usage : 0);
            all = std::min<__int128>(all, limit);
        }
    }

    const Figures read = figures();
    check(read.freeBytes == static_cast<std::int64_t>(free));
    check(read.gdi == exactPercent(free, all));
    // Unused handles above the allocated ones make no sense: the table reads as not known.
    const int user = unused > allocated
        ? 0
        : exactPercent(__int128(maximum) - __int128(allocated - unused), maximum);
    check(read.user == user);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if ((size == 1 + 5 * 8 || size == 1 + 7 * 8) && data[0] == 0xFF)
        checkKernelFormat(data + 1, size == 1 + 7 * 8);
    else
        checkAnyText(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
