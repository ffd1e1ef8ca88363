#pragma once

#include "descriptor.h"

#include <QString>

#include <chrono>
#include <string>

#include <sys/types.h>

// The lock that one save of a file holds, so that a second program saving the same file waits:
// a lock on a file beside it, ".<name>.lock", made for its user alone (0600), so that no other
// user can open it, let alone hold its lock. The file lasts only as long as a save: the holder
// removes it as it lets go, and a program that finds the file gone, or replaced, once it holds
// its lock tries again. A file left by a program that was killed is taken over by the next.
class SaveLock
{
public:
    enum class Result {
        Locked,
        // The file system keeps no locks (some network ones): the save goes on unlocked.
        Unsupported,
        // Another process held the lock for the whole wait.
        Busy,
        // The lock file cannot be made, or what has its name is not a file of the user's own.
        Refused,
    };

    SaveLock() = default;

    // Takes the lock of the file named name in the open folder, trying again while another
    // process holds it until the wait has passed.
    static SaveLock take(int folder, const std::string &name, std::chrono::milliseconds wait);

    Result result() const { return m_result; }
    // The lock file, for naming whoever holds it when it is busy.
    dev_t device() const { return m_device; }
    ino_t inode() const { return m_inode; }

    static std::string lockFileName(const std::string &name) { return '.' + name + ".lock"; }

    SaveLock(SaveLock &&other) noexcept;
    SaveLock &operator=(SaveLock &&other) noexcept;
    ~SaveLock();

private:
    void release();

    Result m_result = Result::Refused;
    int m_folder = -1;
    std::string m_lockName;
    Descriptor m_file;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Who holds a lock on the file of that device and inode, as "process 4242 (kestra)", from the
// kernel's table of locks under the proc root; empty when that cannot be told.
std::string lockHolder(const QString &procRoot, dev_t device, ino_t inode);
