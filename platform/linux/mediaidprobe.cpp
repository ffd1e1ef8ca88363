/*
 * Turns what libblkid reports of a volume into a DOS-style media ID. probeMediaId opens the
 * device, probes its superblocks for label, UUID and type, and hands the values to mediaIdOf.
 * mediaIdOf derives the serial through volumeSerialOf and cuts the label and type to fixed widths.
 */
#include "mediaidprobe.h"

#include "platform/shortstring.h"

#include <blkid/blkid.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

constexpr std::size_t LabelLength = 11;
constexpr std::size_t FileSystemTypeLength = 8;
constexpr std::size_t SerialDigits = 8;

// Drops separators, so "1234-ABCD" gives "1234ABCD".
std::string hexDigitsOf(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    return digits;
}

std::string probedValue(blkid_probe probe, const char *name)
{
    const char *data = nullptr;
    if (blkid_probe_lookup_value(probe, name, &data, nullptr) != 0 || !data)
        return {};
    return data;
}

} // namespace

std::uint32_t volumeSerialOf(std::string_view fileSystemType, std::string_view uuid)
{
    std::string digits = hexDigitsOf(uuid);
    // NTFS keeps the last 8 digits, so 16 digits "0123456789ABCDEF" give "89ABCDEF"; every other
    // type keeps the first 8 through the resize below.
    if (fileSystemType == "ntfs" && digits.size() > SerialDigits)
        digits.erase(0, digits.size() - SerialDigits);
    digits.resize(std::min(digits.size(), SerialDigits));
    if (digits.empty())
        return 0;
    // At most 8 hex digits always fit in 32 bits and contain nothing else, so stoul cannot throw
    // here.
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

TMediaId mediaIdOf(std::string_view fileSystemType, std::string_view uuid, std::string_view label)
{
    TMediaId info;
    info.volumeSerial = volumeSerialOf(fileSystemType, uuid);
    // The label ends at its first zero byte, so "DATA\0\0" gives "DATA".
    info.volumeLabel = cutToShort(std::string(label.substr(0, label.find('\0'))), LabelLength);
    info.fileSystemType = cutToShort(std::string(fileSystemType), FileSystemTypeLength);
    return info;
}

bool probeMediaId(const std::string &devicePath, TMediaId &info)
{
    info = TMediaId();
    // The probe is freed on every return path, failed probes included.
    const std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(devicePath.c_str()), blkid_free_probe);
    if (!probe)
        return false;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(
        probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Any nonzero result, whether nothing found, more than one candidate or an error, counts as
    // failure and leaves info cleared.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return false;
    // FAT keeps a label in its boot sector as well as in its root folder.
    std::string label = probedValue(probe.get(), "LABEL");
    if (label.empty())
        label = probedValue(probe.get(), "LABEL_FATBOOT");
    info = mediaIdOf(probedValue(probe.get(), "TYPE"), probedValue(probe.get(), "UUID"), label);
    return true;
}
