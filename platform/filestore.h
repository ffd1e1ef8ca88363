#pragma once

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// One replacement of a file, begun by FileStore::beginReplacement. While it lives it holds the
// file's lock; it releases it when it goes, committed or not.
class FileReplacement
{
public:
    virtual ~FileReplacement() = default;

    // What the file held when the replacement began; empty for a file that does not exist yet.
    virtual const std::string &content() const = 0;

    // Replaces the file with the text in one step. False when it cannot: the file is then as it
    // was, and nothing of the attempt stays behind.
    virtual bool commit(std::string_view text) = 0;
};

// The answer to a request for a replacement: the replacement, or why there is none.
struct ReplacementStart
{
    std::unique_ptr<FileReplacement> replacement;
    // Refused only because another process held the file's lock for the whole wait.
    bool lockBusy = false;
    // Who held it, as "process 4242 (kestra)"; empty when that cannot be told.
    std::string lockHolder;
};

// The file system under the settings file: reading a small file whole, and replacing it whole
// under a lock of its own, so that a second program saving at the same moment waits.
// Paths are absolute, and bytes as the system names files: they need not be text in any encoding.
class FileStore
{
public:
    // A settings file is a few hundred bytes; anything far larger is not one, and reading it
    // whole would only cost memory and time. Reads give nothing for it and replacements refuse
    // it, both before reading it.
    static constexpr std::size_t MaximumSize = 1024 * 1024;

    enum class ReadResult { Missing, Read, Unusable };

    virtual ~FileStore() = default;

    // Reads the regular file at the path whole into content.
    virtual ReadResult read(const QByteArray &path, std::string &content) const = 0;

    // Makes the file's folder when it is missing, takes the file's lock, waiting up to lockWait
    // while another process holds it, and reads the file that will be replaced. A file that may
    // not be replaced gives no replacement.
    using LockWait = std::chrono::milliseconds;
    virtual ReplacementStart beginReplacement(const QByteArray &path, LockWait lockWait) const = 0;

    // Removes what saves killed part-way left beside the file, unless a save is under way; for
    // the start of the program, before it reads the file.
    virtual void removeLeftovers(const QByteArray &path) const = 0;
};
