/*
 * Reads the effective user's home folder from the password database; empty without an entry.
 */
#include "accounthome.h"

#include <cerrno>
#include <vector>

#include <pwd.h>
#include <unistd.h>

QByteArray accountHomeFolder()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry {};
    passwd *found = nullptr;
    // ERANGE means the buffer was too small, so it doubles and retries.
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? QByteArray(found->pw_dir) : QByteArray();
}
