// Whatever udev's properties or libblkid's cache hold, the media ID fits DOS's record: a label of
// at most 11 characters without a zero byte, a type of at most 8. Labels and serials come back as
// they were written: a label that udev encodes or libblkid quotes reads as the label itself, and
// a FAT or NTFS serial written out reads as its number.
#include "fuzzcheck.h"

#include "platform/linux/publishedmediaid.h"
#include "platform/shortstring.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr std::size_t LabelLength = 11;

void checkFits(const std::optional<TMediaId> &info)
{
    if (!info)
        return;
    check(cutToShort(info->volumeLabel, LabelLength) == info->volumeLabel);
    check(info->volumeLabel.find('\0') == std::string::npos);
    check(cutToShort(info->fileSystemType, 8) == info->fileSystemType);
}

// udev leaves letters, digits and a few marks as they are and writes every other byte "\xNN".
std::string udevEncoded(std::string_view text)
{
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z')
            || std::string_view("#+-.:=@_").find(c) != std::string_view::npos) {
            encoded += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        encoded += escape;
    }
    return encoded;
}

// libblkid puts a backslash before a quote or a backslash of the value.
std::string blkidQuoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A cache file of libblkid's for the run, and a device for its entries:
// libblkid keeps only entries of devices that exist, and serves an entry of the last two seconds
// without probing the device.
struct ScratchCache
{
    ScratchCache()
    {
        namespace fs = std::filesystem;
        const std::string stem = "kestra-fuzz-mediaid-" + std::to_string(getpid());
        file = fs::temp_directory_path() / (stem + ".tab");
        device = fs::temp_directory_path() / stem;
        std::ofstream(device).flush();
        fs::last_write_time(device, fs::last_write_time(device) - std::chrono::hours(1));
    }
    ~ScratchCache()
    {
        std::error_code error;
        std::filesystem::remove(file, error);
        std::filesystem::remove(device, error);
    }

    std::filesystem::path file;
    std::filesystem::path device;
};

// The label as the record keeps it.
std::string recordLabel(std::string_view label)
{
    return cutToShort(std::string(label.substr(0, label.find('\0'))), LabelLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const ScratchCache cache;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::string text(input);
    checkFits(mediaIdOfUdevProperties({{"ID_FS_TYPE", text}, {"ID_FS_LABEL_ENC", text}}));
    checkFits(mediaIdOfUdevProperties({{"ID_FS_UUID", text}, {"ID_FS_LABEL", text}}));
    std::ofstream(cache.file, std::ios::binary | std::ios::trunc) << input;
    checkFits(blkidCacheMediaId(cache.device, cache.file));

    // The same bytes as a label, encoded the way each writer does; a line ends a blkid entry.
    const std::string_view label = input.substr(0, 64);
    const auto fromUdev = mediaIdOfUdevProperties(
        {{"ID_FS_TYPE", "vfat"}, {"ID_FS_LABEL_ENC", udevEncoded(label)}});
    check(fromUdev && fromUdev->volumeLabel == recordLabel(label));
    // libblkid ends an entry's opening tag at its first '>', and its values at a zero byte.
    if (label.find_first_of(std::string_view("\n>\0", 3)) == std::string_view::npos) {
        std::ofstream(cache.file, std::ios::binary | std::ios::trunc)
            << "<device DEVNO=\"0x801\" TIME=\"" << std::time(nullptr)
            << ".0\" LABEL=" << blkidQuoted(label) << " TYPE=\"vfat\">" << cache.device.string()
            << "</device>\n";
        const auto fromCache = blkidCacheMediaId(cache.device, cache.file);
        check(fromCache && fromCache->volumeLabel == recordLabel(label));
    }

    // The first bytes as a FAT serial "1234-ABCD" and as an NTFS one of 16 hex digits.
    if (size >= 8) {
        std::uint32_t high = 0;
        std::uint32_t low = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            high = high << 8 | data[i];
            low = low << 8 | data[i + 4];
        }
        char fat[10];
        std::snprintf(fat, sizeof fat, "%04X-%04X", high >> 16, high & 0xFFFF);
        const auto fatId = mediaIdOfUdevProperties({{"ID_FS_TYPE", "vfat"}, {"ID_FS_UUID", fat}});
        check(fatId && fatId->volumeSerial == high);
        char ntfs[17];
        std::snprintf(ntfs, sizeof ntfs, "%08X%08X", high, low);
        const auto ntfsId = mediaIdOfUdevProperties({{"ID_FS_TYPE", "ntfs"}, {"ID_FS_UUID", ntfs}});
        check(ntfsId && ntfsId->volumeSerial == low);
    }
    return 0;
}
