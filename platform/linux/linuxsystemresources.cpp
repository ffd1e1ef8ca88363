#include "linuxsystemresources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr std::int64_t BytesPerKilobyte = 1024;

// The "Name:   value kB" lines of meminfo, in kilobytes.
std::map<std::string, std::int64_t> readMemoryInfo(const std::filesystem::path &rootFolder)
{
    std::map<std::string, std::int64_t> values;
    std::ifstream in(rootFolder / "proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::int64_t kilobytes = 0;
        if (fields >> name >> kilobytes && name.ends_with(':') && kilobytes >= 0)
            values[name.substr(0, name.size() - 1)] = kilobytes;
    }
    return values;
}

// The whole percent of part in total, rounded down; 0 for an empty total.
int percentOf(long double part, long double total)
{
    if (!(total > 0))
        return 0;
    return static_cast<int>(std::clamp(std::floor(part * 100 / total), 0.0L, 100.0L));
}

} // namespace

LinuxSystemResources::LinuxSystemResources(std::filesystem::path rootFolder)
    : m_rootFolder(std::move(rootFolder))
{
}

std::int64_t LinuxSystemResources::GetFreeSpace() const
{
    const auto values = readMemoryInfo(m_rootFolder);
    const auto available = values.find("MemAvailable");
    if (available == values.end()
        || available->second > std::numeric_limits<std::int64_t>::max() / BytesPerKilobyte)
        return 0;
    return available->second * BytesPerKilobyte;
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
    const auto values = readMemoryInfo(m_rootFolder);
    const auto available = values.find("MemAvailable");
    const auto total = values.find("MemTotal");
    if (available == values.end() || total == values.end())
        return 0;
    return percentOf(available->second, total->second);
}

// file-nr holds the allocated handles, the allocated but unused ones, and the maximum.
int LinuxSystemResources::freeFileHandlePercent() const
{
    std::ifstream in(m_rootFolder / "proc/sys/fs/file-nr");
    unsigned long long allocated = 0;
    unsigned long long unused = 0;
    unsigned long long maximum = 0;
    if (!(in >> allocated >> unused >> maximum) || unused > allocated)
        return 0;
    return percentOf(static_cast<long double>(maximum) - (allocated - unused), maximum);
}
