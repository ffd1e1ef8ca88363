// Whatever udev's database entry or libblkid's cache holds, the media ID fits DOS's record: a
// label of at most 11 characters without a zero byte, a type of at most 8. Labels and serials come
// back as they were written: a label that udev encodes or libblkid quotes reads as the label
// itself, and a FAT or NTFS serial written out reads as its number.
#include "fuzzcheck.h"

#include "platform/linux/publishedmediaid.h"
#include "platform/shortstring.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

// The label as the record keeps it.
std::string recordLabel(std::string_view label)
{
    return cutToShort(std::string(label.substr(0, label.find('\0'))), LabelLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    checkFits(mediaIdOfUdevEntry(input));
    checkFits(mediaIdOfBlkidCache(input, "8:1"));

    // The same bytes as a label, encoded the way each writer does; a line ends a blkid entry.
    const std::string_view label = input.substr(0, 64);
    const auto fromUdev
        = mediaIdOfUdevEntry("E:ID_FS_TYPE=vfat\nE:ID_FS_LABEL_ENC=" + udevEncoded(label) + "\n");
    check(fromUdev && fromUdev->volumeLabel == recordLabel(label));
    if (label.find('\n') == std::string_view::npos) {
        const auto fromCache = mediaIdOfBlkidCache("<device DEVNO=\"0x801\" LABEL="
                + blkidQuoted(label) + " TYPE=\"vfat\">/dev/sda1</device>\n",
            "8:1");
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
        const auto fatId
            = mediaIdOfUdevEntry("E:ID_FS_TYPE=vfat\nE:ID_FS_UUID=" + std::string(fat));
        check(fatId && fatId->volumeSerial == high);
        char ntfs[17];
        std::snprintf(ntfs, sizeof ntfs, "%08X%08X", high, low);
        const auto ntfsId
            = mediaIdOfUdevEntry("E:ID_FS_TYPE=ntfs\nE:ID_FS_UUID=" + std::string(ntfs));
        check(ntfsId && ntfsId->volumeSerial == low);
    }
    return 0;
}
