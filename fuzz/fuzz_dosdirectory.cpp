// Drive and directory changes from any DOS paths keep the working directory on the volumes of the
// drive letters: never above a drive's root, never outside the scratch tree they live in. Each
// input is a list of lines, the first 64 of them used: "*X" selects drive X, any other line
// changes the directory.
#include "fuzzcheck.h"

#include "fakes/fakedosdriveletters.h"
#include "platform/linux/linuxdosservices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <climits>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every line costs a few system calls; a longer walk reaches no place a shorter one cannot.
constexpr std::size_t MostLines = 64;

struct Scratch
{
    fs::path start;
    fs::path root;
    std::string driveC; // the folders of C and D, where the working directory may be
    std::string driveD;
    FakeDosDriveLetters drives;
};

// A folder tree in the temporary folder: C and D with folders, E mounted inside D, G missing,
// and a folder beside the drives that no change may reach.
const Scratch &scratch()
{
    static const Scratch made = [] {
        Scratch tree;
        tree.start = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "kestra-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr);
        tree.root = fs::canonical(pattern);
        for (const char *folder :
            {"c/DOS", "c/WINDOWS/SYSTEM", "c/a b", "d/TEMP", "d/UTIL", "d/e/x/y", "outside"})
            fs::create_directories(tree.root / folder);
        tree.driveC = (tree.root / "c").string();
        tree.driveD = (tree.root / "d").string();
        tree.drives.mountPoints = {{3, (tree.root / "c").string()}, {4, (tree.root / "d").string()},
            {5, (tree.root / "d/e").string()}, {7, (tree.root / "g").string()}};
        // Kept apart from the tree, which may be gone by the time the handler runs.
        static const fs::path *const scratchRoot = new fs::path(tree.root);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(*scratchRoot, ignored);
        });
        return tree;
    }();
    return made;
}

bool below(std::string_view path, std::string_view folder)
{
    return path == folder || (path.starts_with(folder) && path[folder.size()] == '/');
}

// The working directory as the system gives it, read into a buffer of its own: this runs after
// every line of an input.
void checkPlace(const Scratch &tree)
{
    static char working[PATH_MAX + 1];
    check(::getcwd(working, sizeof working) != nullptr);
    check(below(working, tree.driveC) || below(working, tree.driveD));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Scratch &tree = scratch();
    fs::current_path(tree.root / "c/WINDOWS");
    LinuxDosServices dos(tree.drives, LinuxDosServices::Clock::kernel());
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    for (std::size_t lines = 0; !rest.empty() && lines < MostLines; ++lines) {
        const std::size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.size() == 2 && line[0] == '*')
            dos.selectDrive(static_cast<unsigned char>(line[1]) - 'A');
        else
            dos.changeDirectory(line);
        checkPlace(tree);
    }
    // Always on a drive, so always with a current directory.
    const int drive = dos.currentDrive();
    check(drive >= 2 && drive <= 4);
    check(dos.currentDirectory(drive + 1).has_value());
    fs::current_path(tree.start);
    return 0;
}
