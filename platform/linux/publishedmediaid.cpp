#include "publishedmediaid.h"

#include "mediaidprobe.h"

#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of a text, without their ends.
template<typename Visit>
void forEachLine(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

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

// udev writes the bytes of a label that are not plain as "\xNN".
std::string udevDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x'
            && hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
            continue;
        }
        decoded += text[i];
    }
    return decoded;
}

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

// The NAME="value" attributes of a line of libblkid's cache, "<device DEVNO="0x801" TYPE="vfat"
// ...>/dev/sda1</device>", in order, up to the end of the opening tag. A value keeps a quote or
// a backslash of its own behind a backslash.
std::vector<std::pair<std::string_view, std::string>> attributesOf(std::string_view line)
{
    std::vector<std::pair<std::string_view, std::string>> attributes;
    const std::string_view opening = "<device ";
    if (!line.starts_with(opening))
        return attributes;
    std::size_t at = opening.size();
    for (;;) {
        at = line.find_first_not_of(' ', at);
        const std::size_t equals = line.find("=\"", at);
        if (at == std::string_view::npos || line[at] == '>' || equals == std::string_view::npos)
            break;
        std::string value;
        std::size_t end = equals + 2;
        for (; end < line.size() && line[end] != '"'; ++end) {
            if (line[end] == '\\' && end + 1 < line.size())
                ++end;
            value += line[end];
        }
        if (end >= line.size())
            break;
        attributes.emplace_back(line.substr(at, equals - at), std::move(value));
        at = end + 1;
    }
    return attributes;
}

} // namespace

std::optional<TMediaId> mediaIdOfUdevEntry(std::string_view entry)
{
    std::string_view type;
    std::string_view uuid;
    std::string_view label;
    std::string_view encodedLabel;
    forEachLine(entry, [&](std::string_view line) {
        const std::pair<std::string_view, std::string_view *> properties[] = {
            {"E:ID_FS_TYPE=", &type},
            {"E:ID_FS_UUID=", &uuid},
            {"E:ID_FS_LABEL=", &label},
            {"E:ID_FS_LABEL_ENC=", &encodedLabel},
        };
        for (const auto &[property, value] : properties) {
            if (line.starts_with(property))
                *value = line.substr(property.size());
        }
    });
    if (type.empty() && uuid.empty())
        return std::nullopt;
    // The plain label has its blanks and odd characters replaced; the encoded one keeps them.
    const std::string trueLabel
        = encodedLabel.empty() ? std::string(label) : udevDecoded(encodedLabel);
    return mediaIdOf(type, uuid, trueLabel);
}

std::optional<TMediaId> mediaIdOfBlkidCache(std::string_view cache, std::string_view deviceNumber)
{
    const std::optional<dev_t> wanted = deviceNumberOf(deviceNumber);
    if (!wanted)
        return std::nullopt;
    std::optional<TMediaId> found;
    forEachLine(cache, [&](std::string_view line) {
        std::optional<dev_t> number;
        std::string type;
        std::string uuid;
        std::string label;
        for (const auto &[name, value] : attributesOf(line)) {
            unsigned long long devno = 0;
            if (name == "DEVNO" && value.starts_with("0x")
                && std::from_chars(value.data() + 2, value.data() + value.size(), devno, 16).ptr
                    == value.data() + value.size())
                number = static_cast<dev_t>(devno);
            else if (name == "TYPE")
                type = value;
            else if (name == "UUID")
                uuid = value;
            else if (name == "LABEL")
                label = value;
        }
        if (!found && number == wanted && (!type.empty() || !uuid.empty()))
            found = mediaIdOf(type, uuid, label);
    });
    return found;
}

std::optional<TMediaId> udevMediaId(
    const std::filesystem::path &rootFolder, const std::string &deviceNumber)
{
    if (!deviceNumberOf(deviceNumber))
        return std::nullopt;
    return mediaIdOfUdevEntry(fileText(rootFolder / "run/udev/data" / ("b" + deviceNumber)));
}

std::optional<TMediaId> blkidCacheMediaId(
    const std::filesystem::path &rootFolder, const std::string &deviceNumber)
{
    return mediaIdOfBlkidCache(fileText(rootFolder / "run/blkid/blkid.tab"), deviceNumber);
}
