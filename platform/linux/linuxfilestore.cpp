#include "linuxfilestore.h"

#include "descriptor.h"
#include "fileattributes.h"
#include "folderlock.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What follows the file's name in its temporaries' names: ".<name>.kestra-XXXXXX".
constexpr std::string_view TemporaryMark = ".kestra-";
constexpr std::string_view TemporaryLetters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t TemporaryLetterCount = 6;

std::string encodedPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads an open file whole when it is a regular file of a settings file's size.
FileStore::ReadResult readRegularFile(int file, std::string &content)
{
    struct stat status = {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)
        || std::size_t(status.st_size) > FileStore::MaximumSize)
        return FileStore::ReadResult::Unusable;
    content.clear();
    // Ask for what the file holds and a little more, to notice a file that grows meanwhile.
    std::string buffer(std::size_t(status.st_size) + 4096, '\0');
    for (;;) {
        const ssize_t count = ::read(file, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return FileStore::ReadResult::Unusable;
        if (count == 0)
            return FileStore::ReadResult::Read;
        content.append(buffer.data(), std::size_t(count));
        if (content.size() > FileStore::MaximumSize)
            return FileStore::ReadResult::Unusable;
    }
}

Descriptor openFolder(const std::string &path)
{
    return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Makes the folder and those above it that are missing, for the user alone.
bool makeFolders(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

std::string temporaryName(const std::string &target)
{
    std::string name = '.' + target + std::string(TemporaryMark);
    for (std::size_t i = 0; i < TemporaryLetterCount; ++i)
        name += TemporaryLetters[QRandomGenerator::global()->bounded(int(TemporaryLetters.size()))];
    return name;
}

Descriptor createNamedTemporary(int folder, const std::string &target, std::string &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target);
        Descriptor file(::openat(
            folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.isOpen() || errno != EEXIST)
            return file;
    }
    return {};
}

// Gives an unnamed file a name in the folder. Linking by the descriptor itself needs a privilege;
// its path under /proc does not.
bool nameTemporary(int file, int folder, const std::string &target, std::string &name)
{
    const std::string procPath = "/proc/self/fd/" + std::to_string(file);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(target);
        if (::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0
            || ::linkat(AT_FDCWD, procPath.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool writeAll(int file, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t count = ::write(file, data.data(), data.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        data.remove_prefix(std::size_t(count));
    }
    return true;
}

// What a save killed between naming its temporary and renaming it left behind. Called with the
// folder's lock held, when no other save can be under way.
void removeStaleTemporaries(int folder, const std::string &target)
{
    DIR *entries = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entries)
        return;
    while (const dirent *entry = ::readdir(entries)) {
        struct stat status = {};
        if (LinuxFileStore::isTemporaryName(entry->d_name, target)
            && fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

class LinuxReplacement : public FileReplacement
{
public:
    explicit LinuxReplacement(const LinuxFileStore &store, bool unnamedTemporaries)
        : m_store(store)
        , m_unnamedTemporaries(unnamedTemporaries)
    {
    }

    const std::string &content() const override { return m_content; }
    bool commit(std::string_view text) override;

    // The folder of the path: locked for the whole replacement.
    Descriptor folder;
    // Where the replaced file lives: the same folder, or the one a link leads to.
    Descriptor linkedFolder;
    std::string path;
    std::string targetName;
    // The file that is replaced, when there is one, open for its attributes.
    std::optional<struct stat> replaced;
    Descriptor replacedFile;

    int targetFolder() const { return linkedFolder.isOpen() ? linkedFolder.get() : folder.get(); }
    bool followLink();
    bool readReplaced();

private:
    void reach(LinuxFileStore::Stage stage) const
    {
        if (m_store.onStage)
            m_store.onStage(stage);
    }

    const LinuxFileStore &m_store;
    bool m_unnamedTemporaries;
    std::string m_content;
};

// Follows the link at the path to the file it names, which must be a regular file of the user
// the program runs as.
bool LinuxReplacement::followLink()
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return false; // dangling, or a loop
    const std::string target(resolved);
    std::free(resolved);
    struct stat status = {};
    if (::stat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_uid != geteuid())
        return false;
    const std::size_t slash = target.rfind('/');
    linkedFolder = openFolder(slash == 0 ? std::string("/") : target.substr(0, slash));
    targetName = target.substr(slash + 1);
    // The file found in that folder must be the one just checked.
    struct stat entry = {};
    if (!linkedFolder.isOpen()
        || fstatat(linkedFolder.get(), targetName.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(entry, status))
        return false;
    replaced = entry;
    return true;
}

// Reads the file to be replaced, which the user must be allowed to write.
bool LinuxReplacement::readReplaced()
{
    const int where = targetFolder();
    if (faccessat(where, targetName.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    replacedFile = Descriptor(::openat(
        where, targetName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat status = {};
    return replacedFile.isOpen() && fstat(replacedFile.get(), &status) == 0
        && sameFile(status, *replaced)
        && readRegularFile(replacedFile.get(), m_content) == FileStore::ReadResult::Read;
}

bool LinuxReplacement::commit(std::string_view text)
{
    const int where = targetFolder();
    std::string name;
    Descriptor temporary;
    if (m_unnamedTemporaries)
        temporary = Descriptor(::openat(where, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool named = !temporary.isOpen();
    if (named)
        temporary = createNamedTemporary(where, targetName, name);
    if (!temporary.isOpen())
        return false;
    const auto fail = [&] {
        if (!name.empty())
            unlinkat(where, name.c_str(), 0);
        return false;
    };
    if (replaced && !keepFileAttributes(replacedFile.get(), *replaced, temporary.get()))
        return fail();
    if (!writeAll(temporary.get(), text))
        return fail();
    reach(LinuxFileStore::Stage::TemporaryWritten);
    if (fsync(temporary.get()) != 0)
        return fail();
    reach(LinuxFileStore::Stage::TemporarySynced);
    if (!named && !nameTemporary(temporary.get(), where, targetName, name))
        return false;
    reach(LinuxFileStore::Stage::TemporaryNamed);
    if (renameat(where, name.c_str(), where, targetName.c_str()) != 0)
        return fail();
    reach(LinuxFileStore::Stage::Replaced);
    // The rename reaches the disk with the folder. The file is replaced by now either way; a
    // file system that cannot sync a folder keeps it as well as it can.
    fsync(where);
    return true;
}

} // namespace

LinuxFileStore::LinuxFileStore(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

FileStore::ReadResult LinuxFileStore::read(const QString &path, std::string &content) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return ReadResult::Missing;
    // Opened without blocking, a pipe under the name can never hold the program up.
    const Descriptor file(
        ::open(encodedPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen())
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unusable;
    return readRegularFile(file.get(), content);
}

ReplacementStart LinuxFileStore::beginReplacement(
    const QString &path, std::chrono::milliseconds lockWait) const
{
    ReplacementStart start;
    if (!path.startsWith(QLatin1Char('/')))
        return start;
    auto replacement = std::make_unique<LinuxReplacement>(*this, m_unnamedTemporaries);
    const QFileInfo info(path);
    const std::string folderPath = encodedPath(info.absolutePath());
    if (!makeFolders(folderPath))
        return start;
    replacement->folder = openFolder(folderPath);
    if (!replacement->folder.isOpen())
        return start;
    const FolderLockResult lock = lockFolder(replacement->folder.get(), lockWait);
    if (lock == FolderLockResult::Busy) {
        struct stat folder = {};
        start.folderBusy = true;
        if (fstat(replacement->folder.get(), &folder) == 0)
            start.lockHolder = lockHolder(m_procRoot, folder.st_dev, folder.st_ino);
        return start;
    }

    replacement->path = encodedPath(path);
    replacement->targetName = encodedPath(info.fileName());
    struct stat entry = {};
    if (fstatat(
            replacement->folder.get(), replacement->targetName.c_str(), &entry, AT_SYMLINK_NOFOLLOW)
        == 0) {
        if (S_ISLNK(entry.st_mode)) {
            if (!replacement->followLink())
                return start;
        } else if (S_ISREG(entry.st_mode)) {
            replacement->replaced = entry;
        } else {
            return start;
        }
        if (!replacement->readReplaced())
            return start;
    } else if (errno != ENOENT) {
        return start;
    }
    // Without the lock another save may be under way, and its temporary is not stale. A folder
    // a link leads to may be another Kestra's own: it is cleaned only when it is free as well.
    const bool alone = lock == FolderLockResult::Locked
        && (!replacement->linkedFolder.isOpen()
            || flock(replacement->linkedFolder.get(), LOCK_EX | LOCK_NB) == 0);
    if (alone)
        removeStaleTemporaries(replacement->targetFolder(), replacement->targetName);
    start.replacement = std::move(replacement);
    return start;
}

bool LinuxFileStore::isTemporaryName(std::string_view name, std::string_view target)
{
    if (!name.starts_with('.'))
        return false;
    name.remove_prefix(1);
    if (!name.starts_with(target))
        return false;
    name.remove_prefix(target.size());
    if (!name.starts_with(TemporaryMark))
        return false;
    name.remove_prefix(TemporaryMark.size());
    return name.size() == TemporaryLetterCount
        && name.find_first_not_of(TemporaryLetters) == std::string_view::npos;
}
