#pragma once

#include "platform/filestore.h"

#include <QString>

#include <functional>

// The settings file on a Linux file system.
//
// A replacement holds the file's lock (SaveLock), writes an unnamed temporary file (O_TMPFILE) in
// the target's folder, gives it the old file's owner, mode and extended attributes, syncs it,
// names it and renames it over the target, then syncs the folder: a save killed at any moment
// leaves the old file or the new one, and at most a named temporary for the instant between its
// naming and the rename. Where the file system has no unnamed files (FUSE, some network file
// systems) the temporary is named from the start, so a save killed while it writes leaves one.
// Either way the next start (removeLeftovers) or replacement, holding the lock, removes what such
// a save left: the regular files of the program's own user that carry the temporaries' name,
// never anything a link leads to, and the lock's file.
//
// The file is replaced only where it belongs: a symbolic link is followed only to a regular file
// of the user the program runs as, a dangling link never leads to a new file, and a file that is
// not a regular one, or one the user may not write, is not replaced either. Folders it makes are
// the user's alone (0700), as the XDG rules ask, and removed again when the save fails. A write
// past the process's file-size limit fails as on a full disk.
class LinuxFileStore : public FileStore
{
public:
    // Where a commit is; a test may end the program at any of them.
    enum class Stage {
        TemporaryWritten,
        TemporarySynced,
        // The temporary has its name, the rename is next.
        TemporaryNamed,
        Replaced,
    };

    // The kernel's files are read under procRoot (the table of locks, to name a lock's holder).
    explicit LinuxFileStore(QString procRoot = QStringLiteral("/proc"));

    ReadResult read(const QByteArray &path, std::string &content) const override;
    ReplacementStart beginReplacement(
        const QByteArray &path, std::chrono::milliseconds lockWait) const override;
    void removeLeftovers(const QByteArray &path) const override;

    // Whether temporaries start unnamed where the file system allows; off, they are named from
    // the start as on a file system without unnamed files.
    void setUnnamedTemporaries(bool unnamed) { m_unnamedTemporaries = unnamed; }

    // Called at each stage of every commit.
    std::function<void(Stage)> onStage;

    // Whether the name is one of the temporaries this store makes beside the file named target.
    static bool isTemporaryName(std::string_view name, std::string_view target);

private:
    QString m_procRoot;
    bool m_unnamedTemporaries = true;
};
