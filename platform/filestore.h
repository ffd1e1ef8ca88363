#pragma once

#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// One replacement of a file, begun by FileStore::beginReplacement. While it lives it holds the
// lock on the file's folder; it releases it when it goes, committed or not.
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
    // Refused only because another process held the folder's lock for the whole wait.
    bool folderBusy = false;
    // Who held it, as "process 4242 (kestra)"; empty when that cannot be told.
    std::string lockHolder;
};

// The file system under the settings file: reading a small file whole, and replacing it whole
// under a lock on its folder, so that a second program saving at the same moment waits.
// Paths are absolute.
class FileStore
{
public:
    // A settings file is a few hundred bytes; anything far larger is not one, and reading it
    // whole would only cost memory. Reads give nothing for it and replacements refuse it.
    static constexpr std::size_t MaximumSize = 64 * 1024 * 1024;

    enum class ReadResult { Missing, Read, Unusable };

    virtual ~FileStore() = default;

    // Reads the regular file at the path whole into content.
    virtual ReadResult read(const QString &path, std::string &content) const = 0;

    // Makes the file's folder when it is missing, locks it, waiting up to lockWait while another
    // process holds it, and reads the file that will be replaced. A file that may not be replaced
    // gives no replacement.
    using LockWait = std::chrono::milliseconds;
    virtual ReplacementStart beginReplacement(const QString &path, LockWait lockWait) const = 0;
};
