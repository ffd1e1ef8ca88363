/*
 * Takes an exclusive flock on an open folder, and names the process holding a lock on a given
 * file. lockFolder tries without blocking and, while another holder keeps the lock, sleeps 5 ms
 * between tries until the deadline. lockHolder scans the "locks" table under the given proc root
 * for the first granted lock whose device and inode match. It then reads that process's "comm"
 * file for its name.
 */
#include "folderlock.h"

#include <QFile>

#include <cerrno>
#include <thread>

#include <sys/file.h>
#include <sys/sysmacros.h>

namespace {

QByteArray fileText(const QString &path)
{
    QFile file(path);
    // At most 1 MiB is read. A file that cannot be opened gives empty text, so lockHolder then
    // finds no line and returns empty.
    return file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray();
}

// "08:02:131090" of the lock table: major and minor in hexadecimal, then the inode.
bool sameFile(const QByteArray &field, dev_t device, ino_t inode)
{
    const QList<QByteArray> parts = field.split(':');
    bool majorRead = false;
    bool minorRead = false;
    bool inodeRead = false;
    // A field that fails to parse converts to 0 with its flag false, so the && chain is false even
    // when the device number is 0.
    return parts.size() == 3 && parts[0].toUInt(&majorRead, 16) == major(device) && majorRead
        && parts[1].toUInt(&minorRead, 16) == minor(device) && minorRead
        && parts[2].toULongLong(&inodeRead) == inode && inodeRead;
}

} // namespace

FolderLockResult lockFolder(int folder, std::chrono::milliseconds wait)
{
    constexpr auto Pause = std::chrono::milliseconds(5);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // LOCK_NB keeps each try from blocking, so the whole wait is spent in this loop.
        if (flock(folder, LOCK_EX | LOCK_NB) == 0)
            return FolderLockResult::Locked;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return FolderLockResult::Unsupported;
        // The deadline is checked only after a failed try, so a zero wait still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline)
            return FolderLockResult::Busy;
        std::this_thread::sleep_for(Pause);
    }
}

std::string lockHolder(const QString &procRoot, dev_t device, ino_t inode)
{
    // "1: FLOCK  ADVISORY  WRITE 4242 08:02:131090 0 EOF"; waiting requests read "1: -> FLOCK ...".
    for (const QByteArray &line : fileText(procRoot + QStringLiteral("/locks")).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Lines for waiting requests have "->" as their second field, which shifts the later
        // columns, so they are skipped.
        if (fields.size() < 6 || fields[1] == "->" || !sameFile(fields[5], device, inode))
            continue;
        bool read = false;
        const int process = fields[4].toInt(&read);
        // Only the first matching line decides. A pid that is unreadable or not positive gives
        // empty without looking further.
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
