#pragma once

#include "kestraerror.h"
#include "textfileencoding.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FileReplacement;
class FileStore;

// The text of a private-profile (INI) file, read once: every read answers from it. A file in
// UTF-16 is read as its text; one that cannot be read as text reads as empty (TextFileEncoding).
//
// Section and key names match without regard to ASCII case; blanks around names and values are
// dropped, and a value in double quotes loses them. A line ends at "\n", "\r\n" or a lone "\r".
// Whatever the text holds, a read gives the key's value or the default.
class IniText
{
public:
    explicit IniText(std::string content = {});

    // The value as text, cut to a short string; the default when the key is missing.
    std::string readText(
        std::string_view section, std::string_view key, std::string_view defaultText) const;

    // The value read as a whole number ("0x" in front reads as "$"); the default when the key is
    // missing or its value is not a 32-bit whole number.
    std::int32_t readInteger(
        std::string_view section, std::string_view key, std::int32_t defaultValue) const;

private:
    std::string m_content;
};

// A private-profile (INI) file, named by its absolute path in bytes (a relative one names no file:
// reads give the defaults and writes are refused), on the file store that holds it. Every call
// opens the file, does its work and releases it; nothing stays open between calls.
//
// A write replaces the value of the first matching key in place, or adds the key to the end of
// its section, or the section to the end of the file. Lines that are not the written key
// (comments, other keys, anything unreadable) keep their bytes; every line of a written file
// ends with the file's own line ending, the one of its first line ("\n" for a new file).
class IniFile
{
public:
    IniFile(QByteArray path, const FileStore &store);

    const QByteArray &path() const { return m_path; }
    const FileStore &store() const { return *m_store; }

    // The file as it is now, read once; empty when it is missing or not a settings file.
    IniText read() const;

    std::string readText(
        std::string_view section, std::string_view key, std::string_view defaultText) const;
    std::int32_t readInteger(
        std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // One edit with one write (IniFileEdit).
    void writeText(std::string_view section, std::string_view key, std::string_view text);

    // Writes the decimal text of the value.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    QByteArray m_path;
    const FileStore *m_store;
};

// A refused edit whose file another process kept locked for the whole wait; the message says
// which process.
class IniFileBusy : public KestraError
{
public:
    using KestraError::KestraError;
};

// Several writes that replace the file once. The edit reads the file when it begins, makes its
// writes to that text in memory in the order they come, and commit() replaces the file with the
// result in one step. From its beginning to its end the edit holds the file's lock, so another
// Kestra that saves at the same moment waits and then edits the file this one wrote.
//
// Which files may be replaced, and how, is the file store's: a refused edit raises KestraError
// "Unable to write to <file name>" and leaves the file as it was, byte for byte. A file that cannot
// be read as text, or a result larger than a settings file can be (FileStore::MaximumSize), is
// refused too. A file is written back in its own encoding.
class IniFileEdit
{
public:
    // As long as another Kestra can take to save.
    static constexpr std::chrono::milliseconds DefaultLockWait {5000};

    // Takes the file's lock, waiting up to lockWait, and reads the file; raises the error when the
    // file may not be replaced (IniFileBusy when only the lock stood in the way).
    explicit IniFileEdit(const IniFile &file, std::chrono::milliseconds lockWait = DefaultLockWait);
    ~IniFileEdit();
    IniFileEdit(const IniFileEdit &) = delete;
    IniFileEdit &operator=(const IniFileEdit &) = delete;

    void writeText(std::string_view section, std::string_view key, std::string_view text);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Replaces the file with the text the writes made; raises the error when it cannot. The lock
    // is released either way.
    void commit();

private:
    QByteArray m_path;
    std::unique_ptr<FileReplacement> m_replacement;
    std::string m_content;
    TextFileEncoding m_encoding = TextFileEncoding::EightBit;
};

// Where the program keeps its settings file: <configuration folder>/<fileName>; the file name
// alone, which names no file, when the user has no configuration folder at all. The account's
// home folder stands in for a missing $HOME. The path keeps the bytes of the variables: a folder
// name need not be UTF-8, nor text in the locale's encoding.
QByteArray settingsFilePath(
    const QByteArray &accountHome, const QByteArray &fileName = QByteArrayLiteral("Kestra.ini"));

// The configuration folder of the XDG base directory rules: $XDG_CONFIG_HOME when it is an
// absolute path, else <home>/.config, where home is $HOME when that is an absolute path and the
// account's home folder otherwise. Empty when none of them is an absolute path.
QByteArray configurationFolder(
    const QByteArray &xdgConfigHome, const QByteArray &home, const QByteArray &accountHome);
