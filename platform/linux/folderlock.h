#pragma once

#include <QString>

#include <chrono>
#include <string>

#include <sys/types.h>

enum class FolderLockResult {
    Locked,
    // The file system keeps no locks (some network ones): the folder stays unlocked.
    Unsupported,
    // Another process held the lock for the whole wait.
    Busy,
};

// Takes the exclusive lock on an open folder, trying again while another process holds it until
// the wait has passed. The lock goes with the descriptor.
FolderLockResult lockFolder(int folder, std::chrono::milliseconds wait);

// Who holds a lock on the file of that device and inode, as "process 4242 (kestra)", from the
// kernel's table of locks under the proc root; empty when that cannot be told.
std::string lockHolder(const QString &procRoot, dev_t device, ino_t inode);
