#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How the drive code reads the files the kernel publishes (the mount table, sys/block): the
// machine's own file system in production, a tree held in memory where a test or fuzz target
// wants one without touching the disk.
class SystemFiles
{
public:
    virtual ~SystemFiles() = default;

    using Text = std::optional<std::string>;
    static constexpr std::size_t WholeFile = static_cast<std::size_t>(-1);

    // Up to limit bytes from the start of the file; nothing when it cannot be read.
    virtual Text read(const std::filesystem::path &file, std::size_t limit = WholeFile) const = 0;
    // The names in a folder, in no particular order; empty when it cannot be listed.
    virtual std::vector<std::string> entryNames(const std::filesystem::path &folder) const = 0;
    // Whether anything (a file, a folder, a link to one of them) is at the path.
    virtual bool exists(const std::filesystem::path &path) const = 0;
};

// The machine's file system, read as it is at each call.
const std::shared_ptr<const SystemFiles> &localSystemFiles();
