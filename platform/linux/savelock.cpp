/*
 * Serializes saves of one file through an exclusive flock on a ".name.lock" file in the same
 * folder, and names the holder when the lock stays busy. take opens or creates the lock file and
 * refuses it unless it is a regular file owned by the effective user (any owner when that user is
 * root). It records the file's device and inode, then retries the lock every 5 ms until the
 * deadline. A held lock counts only while the name still leads to the same inode. The object that
 * holds the folder removes the file as it lets go, and moves hand the folder over so that only one
 * object does. lockHolder matches the recorded device and inode against the kernel's lock table to
 * name the holder.
 */
#include "savelock.h"

#include <QFile>

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Reads at most 1 MiB. An unreadable file gives an empty array, which then yields no lines or no
// name.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray();
}

// "08:02:131090" of the lock table: major and minor in hexadecimal, then the inode.
bool sameFile(const QByteArray &field, dev_t device, ino_t inode)
{
    // All three parts must parse and match: major and minor in base 16, the inode in base 10.
    // "08:02:131090" matches major 8, minor 2, inode 131090. A field with more or fewer colons
    // never matches.
    const QList<QByteArray> parts = field.split(':');
    bool majorRead = false;
    bool minorRead = false;
    bool inodeRead = false;
    return parts.size() == 3 && parts[0].toUInt(&majorRead, 16) == major(device) && majorRead
        && parts[1].toUInt(&minorRead, 16) == minor(device) && minorRead
        && parts[2].toULongLong(&inodeRead) == inode && inodeRead;
}

} // namespace

// A default SaveLock (Refused, no folder) comes back when the file cannot be opened or checked.
// Locked and Unsupported keep the descriptor and set m_folder, so release later removes the file.
// Busy keeps only the device and inode.
SaveLock SaveLock::take(int folder, const std::string &name, std::chrono::milliseconds wait)
{
    constexpr auto Pause = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    SaveLock lock;
    lock.m_lockName = lockFileName(name);
    for (;;) {
        // Without blocking and without following a link, whatever stands at the name.
        lock.m_file = Descriptor(::openat(folder, lock.m_lockName.c_str(),
            O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
        struct stat status = {};
        // O_NONBLOCK keeps open from hanging on a FIFO placed at the name, which S_ISREG then
        // rejects.
        if (!lock.m_file.isOpen() || fstat(lock.m_file.get(), &status) != 0
            || !S_ISREG(status.st_mode) || (status.st_uid != geteuid() && geteuid() != 0))
            return {};
        lock.m_device = status.st_dev;
        lock.m_inode = status.st_ino;
        // LOCK_NB leaves the waiting to this loop, so the deadline rather than flock decides how
        // long it lasts.
        if (flock(lock.m_file.get(), LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file as it let go, and another program
            // made a new one: only the lock of the file that has the name counts.
            struct stat named = {};
            // On a mismatch the loop opens whatever now has the name and tries again.
            if (fstatat(folder, lock.m_lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0
                || named.st_dev != status.st_dev || named.st_ino != status.st_ino)
                continue;
            lock.m_result = Result::Locked;
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EWOULDBLOCK) {
            lock.m_result = Result::Unsupported;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            lock.m_result = Result::Busy;
            // m_folder is still -1 here, so release removes nothing: the file belongs to its
            // holder.
            lock.m_file = Descriptor();
            return lock;
        } else {
            std::this_thread::sleep_for(Pause);
            continue;
        }
        lock.m_folder = folder;
        return lock;
    }
}

// The source's folder becomes -1, so its release neither removes the file nor acts on the lock it
// gave away.
SaveLock::SaveLock(SaveLock &&other) noexcept
    : m_result(other.m_result)
    , m_folder(std::exchange(other.m_folder, -1))
    , m_lockName(std::move(other.m_lockName))
    , m_file(std::move(other.m_file))
    , m_device(other.m_device)
    , m_inode(other.m_inode)
{
}

SaveLock &SaveLock::operator=(SaveLock &&other) noexcept
{
    if (this != &other) {
        // The lock this object already holds is let go, and its file removed, before the other one
        // is taken over.
        release();
        m_result = other.m_result;
        m_folder = std::exchange(other.m_folder, -1);
        m_lockName = std::move(other.m_lockName);
        m_file = std::move(other.m_file);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

SaveLock::~SaveLock()
{
    release();
}

void SaveLock::release()
{
    // Removed while still held: a program waiting for it then finds the name gone and makes its
    // own file.
    if (m_folder >= 0 && m_file.isOpen())
        unlinkat(m_folder, m_lockName.c_str(), 0);
    m_folder = -1;
    m_file = Descriptor();
}

std::string lockHolder(const QString &procRoot, dev_t device, ino_t inode)
{
    // "1: FLOCK  ADVISORY  WRITE 4242 08:02:131090 0 EOF"; waiting requests read "1: -> FLOCK ...".
    for (const QByteArray &line : fileText(procRoot + QStringLiteral("/locks")).split('\n')) {
        // simplified() collapses runs of spaces, so the process is field 4 and the file field 5. A
        // waiting request has "->" as field 1, and its other fields are shifted.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->" || !sameFile(fields[5], device, inode))
            continue;
        bool read = false;
        const int process = fields[4].toInt(&read);
        // The first granted entry for the file decides the answer. An unreadable or non-positive
        // process number gives an empty answer rather than a search for another entry.
        if (!read || process <= 0)
            return {};
        const QByteArray name = fileText(
            procRoot + QLatin1Char('/') + QString::number(process) + QStringLiteral("/comm"))
                                    .trimmed();
        std::string holder = "process " + std::to_string(process);
        if (!name.isEmpty())
            holder += " (" + name.toStdString() + ")";
        return holder;
    }
    return {};
}
