// Any PATH value reads in DOS form with one entry for each ":"-separated directory, in order: an
// absolute directory on a lettered volume as its letter, ":\" and its names joined with "\",
// anything else as it was with "\" for "/".
#include "fuzzcheck.h"

#include "fakes/fakedosdriveletters.h"
#include "platform/linux/linuxdosservices.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> piecesOf(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// The letters' volumes made once: the search path asks for all of them at every call.
class PrebuiltDriveLetters : public DriveLetters
{
public:
    explicit PrebuiltDriveLetters(const DriveLetters &letters)
        : m_volumes(letters.mountedVolumes())
    {
    }
    std::optional<MountedVolume> mountedVolume(int driveNumber) const override
    {
        return m_volumes[static_cast<std::size_t>(driveNumber - 1)];
    }
    MountedVolumes mountedVolumes() const override { return m_volumes; }

private:
    MountedVolumes m_volumes;
};

const LinuxDosServices &dos()
{
    static const PrebuiltDriveLetters drives = [] {
        FakeDosDriveLetters letters;
        letters.mountPoints
            = {{3, "/"}, {4, "/home"}, {5, "/mnt/data/"}, {7, "/media/usb st"}, {9, "/home/x"}};
        return PrebuiltDriveLetters(letters);
    }();
    static const LinuxDosServices services(drives, LinuxDosServices::Clock::kernel());
    return services;
}

void checkEntry(std::string_view directory, std::string_view entry)
{
    if (!directory.starts_with('/')) {
        std::string relative(directory);
        std::replace(relative.begin(), relative.end(), '/', '\\');
        check(entry == relative);
        return;
    }
    // Every absolute directory lies on C, the root, or a volume mounted below it.
    check(entry.size() >= 3 && entry.substr(1, 2) == ":\\");
    check(std::string_view("CDEGI").find(entry[0]) != std::string_view::npos);
    const std::string_view names = entry.substr(3);
    check(names.find('/') == std::string_view::npos);
    // Empty names ("//", a trailing "/") are dropped; a "\" inside a Linux name stays.
    if (directory.find('\\') == std::string_view::npos) {
        check(names.find("\\\\") == std::string_view::npos);
        check(!names.starts_with('\\') && !names.ends_with('\\'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view path(reinterpret_cast<const char *>(data), size);
    const std::string dosPath = dos().dosSearchPath(path);
    // A ";" inside a directory name would split its entry; the rest holds for any value.
    if (path.find(';') != std::string_view::npos)
        return 0;
    const std::vector<std::string_view> directories = piecesOf(path, ':');
    const std::vector<std::string_view> entries = piecesOf(dosPath, ';');
    check(entries.size() == directories.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        checkEntry(directories[i], entries[i]);
    return 0;
}
