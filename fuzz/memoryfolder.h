#pragma once

#include <QByteArray>
#include <QFileInfo>

#include <cstdlib>

// Puts the target's temporary files in memory (/dev/shm) where the machine has it: every save
// syncs the settings file to the disk, as it must, and on a disk that sync would take most of the
// time of each input.
inline void useMemoryForTemporaryFiles()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
}
