#include "systemfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace {

class LocalSystemFiles : public SystemFiles
{
public:
    // A plain read spares a stream per file: sysfs files are many and short.
    std::optional<std::string> read(
        const std::filesystem::path &file, std::size_t limit) const override
    {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return std::nullopt;
        std::string text;
        std::array<char, 65536> buffer;
        bool failed = false;
        while (text.size() < limit) {
            const std::size_t wanted = std::min(buffer.size(), limit - text.size());
            const ssize_t length = ::read(descriptor, buffer.data(), wanted);
            if (length < 0 && errno == EINTR)
                continue;
            failed = length < 0;
            if (length <= 0)
                break;
            text.append(buffer.data(), static_cast<std::size_t>(length));
            // sysfs gives a short file in one read; asking again would cost a second call.
            if (static_cast<std::size_t>(length) < wanted && limit <= buffer.size())
                break;
        }
        ::close(descriptor);
        if (failed && text.empty())
            return std::nullopt;
        return text;
    }

    // Plain readdir: building a path for each of a disk's many sysfs entries cost more than the
    // rest of the reading together.
    std::vector<std::string> entryNames(const std::filesystem::path &folder) const override
    {
        std::vector<std::string> names;
        if (DIR *directory = ::opendir(folder.c_str())) {
            while (const dirent *entry = ::readdir(directory)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    names.emplace_back(name);
            }
            ::closedir(directory);
        }
        return names;
    }

    bool exists(const std::filesystem::path &path) const override
    {
        std::error_code error;
        return std::filesystem::exists(path, error);
    }
};

} // namespace

const std::shared_ptr<const SystemFiles> &localSystemFiles()
{
    static const std::shared_ptr<const SystemFiles> files = std::make_shared<LocalSystemFiles>();
    return files;
}
