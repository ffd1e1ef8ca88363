#include "fileattributes.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// On Linux an access control list is this extended attribute; copying it copies the list.
constexpr std::string_view AccessControlList = "system.posix_acl_access";

// The names of the file's extended attributes, each ended by a NUL; empty when it has none or
// its file system keeps none.
bool attributeNames(int file, std::string &names)
{
    for (;;) {
        const ssize_t size = flistxattr(file, nullptr, 0);
        if (size < 0) {
            names.clear();
            return errno == ENOTSUP;
        }
        names.assign(std::size_t(size), '\0');
        const ssize_t read = flistxattr(file, names.data(), names.size());
        if (read >= 0) {
            names.resize(std::size_t(read));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool attributeValue(int file, const char *name, std::string &value)
{
    for (;;) {
        const ssize_t size = fgetxattr(file, name, nullptr, 0);
        if (size < 0)
            return false;
        value.assign(std::size_t(size), '\0');
        const ssize_t read = fgetxattr(file, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(std::size_t(read));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The list and the user's own attributes must be kept: a list that denied someone access would
// otherwise grant it. The system's labels (security., trusted.) are the system's to give the new
// file, and a user may not be allowed to set them.
bool mustKeep(std::string_view name)
{
    return name == AccessControlList || name.starts_with("user.");
}

bool keepExtendedAttributes(int replaced, int replacement)
{
    std::string names;
    if (!attributeNames(replaced, names))
        return false;
    bool hasAccessControlList = false;
    std::string value;
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = names.find('\0', start);
        const std::string name = names.substr(start, end - start);
        start = end == std::string::npos ? names.size() : end + 1;
        if (name.empty())
            continue;
        hasAccessControlList = hasAccessControlList || name == AccessControlList;
        const bool copied = attributeValue(replaced, name.c_str(), value)
            && fsetxattr(replacement, name.c_str(), value.data(), value.size(), 0) == 0;
        if (!copied && mustKeep(name))
            return false;
    }
    // A list the new file took from its folder's default is not one the old file had.
    if (!hasAccessControlList && fremovexattr(replacement, AccessControlList.data()) != 0
        && errno != ENODATA && errno != ENOTSUP)
        return false;
    return true;
}

// A call that would change nothing is not made: a file system that keeps modes of its own (FAT
// through FUSE) refuses to be asked, and the new file already has what the old one had.
bool keepMode(int replacement, mode_t mode)
{
    struct stat made = {};
    return fstat(replacement, &made) == 0
        && ((made.st_mode & 07777) == mode || fchmod(replacement, mode) == 0);
}

} // namespace

bool keepFileAttributes(int replaced, const struct stat &replacedStatus, int replacement)
{
    struct stat made = {};
    if (fstat(replacement, &made) != 0)
        return false;
    // Root must hand the file back to its owner, or the owner could no longer save; anyone else
    // cannot give a file away, and a file of their own is no harm.
    if ((made.st_uid != replacedStatus.st_uid || made.st_gid != replacedStatus.st_gid)
        && fchown(replacement, replacedStatus.st_uid, replacedStatus.st_gid) != 0 && geteuid() == 0)
        return false;
    // The mode last: it agrees with the list's mask, and a change of owner clears set-ID bits.
    return keepExtendedAttributes(replaced, replacement)
        && keepMode(replacement, replacedStatus.st_mode & 07777);
}
