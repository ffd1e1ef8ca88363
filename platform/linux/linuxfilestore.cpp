#include "linuxfilestore.h"

#include "descriptor.h"
#include "fileattributes.h"
#include "savelock.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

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

// The folders a save made for its file, removed again unless the save completes.
class MadeFolders
{
public:
    MadeFolders() = default;
    MadeFolders(MadeFolders &&) = default;
    MadeFolders &operator=(MadeFolders &&) = default;
    ~MadeFolders()
    {
        // The deepest first; one that holds something by now is another program's to keep.
        for (auto folder = m_made.rbegin(); folder != m_made.rend(); ++folder)
            ::rmdir(folder->c_str());
    }

    // Makes the folder and those above it that are missing, for the user alone.
    bool make(const std::string &path)
    {
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string folder = path.substr(0, slash);
            if (::mkdir(folder.c_str(), 0700) == 0)
                m_made.push_back(folder);
            else if (errno != EEXIST)
                return false;
            if (slash == std::string::npos)
                return true;
        }
    }

    void keep() { m_made.clear(); }

private:
    std::vector<std::string> m_made;
};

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

// A write past the file-size limit raises SIGXFSZ, which ends the program unless it is handled.
// While the temporary is written the signal is held back, and then taken back unseen: the write
// fails as on a full disk, whatever the program does with the signal. The kernel sends it to the
// thread that wrote.
class FileSizeSignalHeld
{
public:
    FileSizeSignalHeld()
    {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &m_signal, &m_saved);
    }
    ~FileSizeSignalHeld()
    {
        const timespec none = {};
        while (sigtimedwait(&m_signal, nullptr, &none) == SIGXFSZ) { }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld &) = delete;
    FileSizeSignalHeld &operator=(const FileSizeSignalHeld &) = delete;

private:
    sigset_t m_signal {};
    sigset_t m_saved {};
};

bool writeAll(int file, std::string_view data)
{
    const FileSizeSignalHeld held;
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

// The names in the folder that the temporaries of the file named target carry.
std::vector<std::string> temporaryNames(int folder, const std::string &target)
{
    std::vector<std::string> names;
    DIR *entries = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entries)
        return names;
    while (const dirent *entry = ::readdir(entries)) {
        if (LinuxFileStore::isTemporaryName(entry->d_name, target))
            names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// What a save killed before its rename left behind: the regular files of this user that carry
// the name of this file's temporaries. Called with the file's lock held, when no other save of
// it can be under way.
void removeStaleTemporaries(int folder, const std::string &target)
{
    for (const std::string &name : temporaryNames(folder, target)) {
        struct stat status = {};
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == geteuid())
            unlinkat(folder, name.c_str(), 0);
    }
}

// Where a settings path leads: its folder and name, or the folder and name of the file a link
// there leads to, which must be a regular file of the user the program runs as.
struct Target
{
    Descriptor folder; // the path's folder
    Descriptor linkedFolder; // the folder a link leads to, when the name is a link
    std::string name; // the name of the path, or of the file the link leads to
    std::optional<struct stat> file; // the file to be replaced, when there is one

    int targetFolder() const { return linkedFolder.isOpen() ? linkedFolder.get() : folder.get(); }
};

// Follows the link at the path to the file it names.
bool followLink(const std::string &path, Target &target)
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return false; // dangling, or a loop
    const std::string linked(resolved);
    std::free(resolved);
    struct stat status = {};
    if (::stat(linked.c_str(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_uid != geteuid())
        return false;
    const std::size_t slash = linked.rfind('/');
    target.linkedFolder = openFolder(slash == 0 ? std::string("/") : linked.substr(0, slash));
    target.name = linked.substr(slash + 1);
    // The file found in that folder must be the one just checked.
    struct stat entry = {};
    if (!target.linkedFolder.isOpen()
        || fstatat(target.linkedFolder.get(), target.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0
        || !sameFile(entry, status))
        return false;
    target.file = entry;
    return true;
}

// Finds what stands at the name in the open folder; false when it is nothing a save may replace.
bool findTarget(const std::string &path, const std::string &name, Target &target)
{
    target.name = name;
    struct stat entry = {};
    if (fstatat(target.folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISLNK(entry.st_mode))
        return followLink(path, target);
    target.file = entry;
    return S_ISREG(entry.st_mode);
}

// Removes the target's stale temporaries, with the lock of the path held. A folder a link leads
// to may be another Kestra's own: it is cleaned only while that file's lock is free as well.
void removeStaleTemporaries(const Target &target)
{
    SaveLock linkedLock;
    if (target.linkedFolder.isOpen()) {
        linkedLock = SaveLock::take(target.linkedFolder.get(), target.name, {});
        if (linkedLock.result() != SaveLock::Result::Locked)
            return;
    }
    removeStaleTemporaries(target.targetFolder(), target.name);
}

class LinuxReplacement : public FileReplacement
{
public:
    explicit LinuxReplacement(const LinuxFileStore &store, bool unnamedTemporaries)
        : m_store(store)
        , m_unnamedTemporaries(unnamedTemporaries)
    {
    }
    ~LinuxReplacement() override
    {
        // The lock goes before any folder the save made, which holds the lock's file.
        lock = SaveLock();
        target = Target();
    }

    const std::string &content() const override { return m_content; }
    bool commit(std::string_view text) override;

    bool readReplaced();

    MadeFolders madeFolders;
    Target target;
    SaveLock lock;
    // The file that is replaced, when there is one, open for its attributes.
    Descriptor replacedFile;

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

// Reads the file to be replaced, which the user must be allowed to write.
bool LinuxReplacement::readReplaced()
{
    const int where = target.targetFolder();
    if (faccessat(where, target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    replacedFile = Descriptor(::openat(
        where, target.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat status = {};
    return replacedFile.isOpen() && fstat(replacedFile.get(), &status) == 0
        && sameFile(status, *target.file)
        && readRegularFile(replacedFile.get(), m_content) == FileStore::ReadResult::Read;
}

bool LinuxReplacement::commit(std::string_view text)
{
    const int where = target.targetFolder();
    std::string name;
    Descriptor temporary;
    if (m_unnamedTemporaries)
        temporary = Descriptor(::openat(where, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    const bool named = !temporary.isOpen();
    if (named)
        temporary = createNamedTemporary(where, target.name, name);
    if (!temporary.isOpen())
        return false;
    const auto fail = [&] {
        if (!name.empty())
            unlinkat(where, name.c_str(), 0);
        return false;
    };
    if (target.file && !keepFileAttributes(replacedFile.get(), *target.file, temporary.get()))
        return fail();
    if (!writeAll(temporary.get(), text))
        return fail();
    reach(LinuxFileStore::Stage::TemporaryWritten);
    if (fsync(temporary.get()) != 0)
        return fail();
    reach(LinuxFileStore::Stage::TemporarySynced);
    if (!named && !nameTemporary(temporary.get(), where, target.name, name))
        return false;
    reach(LinuxFileStore::Stage::TemporaryNamed);
    if (renameat(where, name.c_str(), where, target.name.c_str()) != 0)
        return fail();
    madeFolders.keep();
    reach(LinuxFileStore::Stage::Replaced);
    // The rename reaches the disk with the folder. The file is replaced by now either way; a
    // file system that cannot sync a folder keeps it as well as it can.
    fsync(where);
    return true;
}

// The folder and the name of an absolute path.
std::pair<std::string, std::string> splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {slash == 0 ? std::string("/") : path.left(slash).toStdString(),
        path.mid(slash + 1).toStdString()};
}

} // namespace

LinuxFileStore::LinuxFileStore(QString procRoot)
    : m_procRoot(std::move(procRoot))
{
}

FileStore::ReadResult LinuxFileStore::read(const QByteArray &path, std::string &content) const
{
    if (!path.startsWith('/'))
        return ReadResult::Missing;
    // Opened without blocking, a pipe under the name can never hold the program up.
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.isOpen())
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unusable;
    return readRegularFile(file.get(), content);
}

ReplacementStart LinuxFileStore::beginReplacement(
    const QByteArray &path, std::chrono::milliseconds lockWait) const
{
    ReplacementStart start;
    if (!path.startsWith('/'))
        return start;
    auto replacement = std::make_unique<LinuxReplacement>(*this, m_unnamedTemporaries);
    const auto [folderPath, name] = splitPath(path);
    if (!replacement->madeFolders.make(folderPath))
        return start;
    Target &target = replacement->target;
    target.folder = openFolder(folderPath);
    if (!target.folder.isOpen())
        return start;
    replacement->lock = SaveLock::take(target.folder.get(), name, lockWait);
    switch (replacement->lock.result()) {
    case SaveLock::Result::Busy:
        start.lockBusy = true;
        start.lockHolder
            = lockHolder(m_procRoot, replacement->lock.device(), replacement->lock.inode());
        return start;
    case SaveLock::Result::Refused:
        return start;
    case SaveLock::Result::Locked:
    case SaveLock::Result::Unsupported:
        break;
    }
    if (!findTarget(path.toStdString(), name, target)
        || (target.file && !replacement->readReplaced()))
        return start;
    // Without the lock another save may be under way, and its temporary is not stale.
    if (replacement->lock.result() == SaveLock::Result::Locked)
        removeStaleTemporaries(target);
    start.replacement = std::move(replacement);
    return start;
}

void LinuxFileStore::removeLeftovers(const QByteArray &path) const
{
    if (!path.startsWith('/'))
        return;
    const auto [folderPath, name] = splitPath(path);
    Target target;
    target.folder = openFolder(folderPath);
    // Nothing is written where nothing was left: most starts only read the folder.
    struct stat lockFile = {};
    if (!target.folder.isOpen() || !findTarget(path.toStdString(), name, target)
        || (temporaryNames(target.targetFolder(), target.name).empty()
            && fstatat(target.folder.get(), SaveLock::lockFileName(name).c_str(), &lockFile,
                   AT_SYMLINK_NOFOLLOW)
                != 0))
        return;
    // A program saving now holds the lock; its temporary is not stale. Taking the lock and
    // letting it go removes a lock file that a killed save left.
    const SaveLock lock = SaveLock::take(target.folder.get(), name, {});
    if (lock.result() == SaveLock::Result::Locked)
        removeStaleTemporaries(target);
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
