/*
 * Reads a volume's media ID from what udev or libblkid have already recorded, without opening the
 * device. libudevProperties looks up a block device by its "major:minor" number and collects its
 * four ID_FS_ properties. mediaIdOfUdevProperties turns those into a TMediaId and prefers the
 * decoded encoded label. blkidCacheMediaId reads the TYPE, UUID and LABEL tags of a device from
 * libblkid's cache. Both converters end in mediaIdOf and give nothing when neither a type nor a
 * UUID is known.
 */
#include "publishedmediaid.h"

#include "mediaidprobe.h"

#include <blkid/blkid.h>
#include <libudev.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// -1 marks a character that is not a hex digit, which the decoder treats as no escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes the bytes of an encoded label that are not plain as "\xNN".
std::string udevDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 3 < size makes sure both digits exist; a trailing "\x4" stays as it is. "My\x20Disk"
        // decodes to "My Disk".
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x'
            && hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            // Three here plus the loop's own step consume all four characters of the escape.
            i += 3;
            continue;
        }
        decoded += text[i];
    }
    return decoded;
}

// "8:1" gives makedev(8, 1); each half must be a whole decimal number with nothing after it, so
// "8:", ":1" and "8:1a" give nothing.
std::optional<dev_t> deviceNumberOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    unsigned int major = 0;
    unsigned int minor = 0;
    const auto whole = [](std::string_view digits, unsigned int &value) {
        const char *end = digits.data() + digits.size();
        const auto read = std::from_chars(digits.data(), end, value);
        return read.ec == std::errc() && read.ptr == end;
    };
    if (!whole(text.substr(0, colon), major) || !whole(text.substr(colon + 1), minor))
        return std::nullopt;
    return makedev(major, minor);
}

// A missing property and an empty one both come back as an empty view, and callers treat them
// alike.
std::string_view valueOf(const UdevProperties &properties, std::string_view name)
{
    const auto found = properties.find(name);
    return found == properties.end() ? std::string_view() : std::string_view(found->second);
}

} // namespace

// The map is empty when the number does not parse, no udev context can be made, or udev knows no
// block device ('b') with that number.
UdevProperties libudevProperties(const std::string &deviceNumber)
{
    UdevProperties properties;
    const std::optional<dev_t> number = deviceNumberOf(deviceNumber);
    if (!number)
        return properties;
    const std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), udev_unref);
    if (!context)
        return properties;
    const std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(
        udev_device_new_from_devnum(context.get(), 'b', *number), udev_device_unref);
    if (!device)
        return properties;
    // Only properties udev has set are added, so absent ones stay absent.
    for (const char *name : {"ID_FS_TYPE", "ID_FS_UUID", "ID_FS_LABEL", "ID_FS_LABEL_ENC"}) {
        if (const char *value = udev_device_get_property_value(device.get(), name))
            properties.emplace(name, value);
    }
    return properties;
}

std::optional<TMediaId> mediaIdOfUdevProperties(const UdevProperties &properties)
{
    const std::string_view type = valueOf(properties, "ID_FS_TYPE");
    const std::string_view uuid = valueOf(properties, "ID_FS_UUID");
    // A label alone does not make a media ID.
    if (type.empty() && uuid.empty())
        return std::nullopt;
    // The plain label has its blanks and odd characters replaced; the encoded one keeps them.
    const std::string_view encodedLabel = valueOf(properties, "ID_FS_LABEL_ENC");
    const std::string label = encodedLabel.empty() ? std::string(valueOf(properties, "ID_FS_LABEL"))
                                                   : udevDecoded(encodedLabel);
    return mediaIdOf(type, uuid, label);
}

std::optional<TMediaId> blkidCacheMediaId(
    const std::string &deviceName, const std::string &cacheFile)
{
    blkid_cache opened = nullptr;
    // An empty cacheFile passes null, which makes libblkid use its default cache file.
    if (blkid_get_cache(&opened, cacheFile.empty() ? nullptr : cacheFile.c_str()) != 0 || !opened)
        return std::nullopt;
    const std::unique_ptr<blkid_struct_cache, decltype(&blkid_put_cache)> cache(
        opened, blkid_put_cache);
    const auto tag = [&](const char *name) {
        // libblkid returns a newly allocated string, released with free when this lambda returns.
        const std::unique_ptr<char, decltype(&std::free)> value(
            blkid_get_tag_value(cache.get(), name, deviceName.c_str()), std::free);
        return value ? std::string(value.get()) : std::string();
    };
    const std::string type = tag("TYPE");
    const std::string uuid = tag("UUID");
    if (type.empty() && uuid.empty())
        return std::nullopt;
    return mediaIdOf(type, uuid, tag("LABEL"));
}
