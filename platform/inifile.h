#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A private-profile (INI) file, named by its absolute path (a relative one names no file: reads
// give the defaults and writes are refused). Every call opens the file, does its work and
// releases it; nothing stays open between calls.
//
// Section and key names match without regard to ASCII case; blanks around names and values are
// dropped, and a value in double quotes loses them. Lines that are not the written key (comments,
// other keys, anything unreadable) keep every byte, and a file keeps the line ending of its first
// line break. Whatever the file holds, a read gives the key's value or the default.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // The value as text, cut to a short string; the default when the key or the file is missing.
    std::string readText(
        std::string_view section, std::string_view key, std::string_view defaultText) const;

    // The value read as a whole number ("0x" in front reads as "$"); the default when the key is
    // missing or its value is not a 32-bit whole number.
    std::int32_t readInteger(
        std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // Replaces the value of the first matching key, or adds the key to the end of its section, or
    // the section to the end of the file: one edit with one write (IniFileEdit).
    void writeText(std::string_view section, std::string_view key, std::string_view text);

    // Writes the decimal text of the value.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    QString m_path;
};

// Several writes that replace the file once. The edit reads the file when it begins, makes its
// writes to that text in memory in the order they come, and commit() replaces the file with the
// result in one step (a temporary file beside it, synced, renamed over it, the folder synced).
// From its beginning to its end the edit holds a lock on the file's folder, so another Kestra that
// saves at the same moment waits and then edits the file this one wrote.
//
// The file is replaced only where it belongs: a symbolic link is followed only to a regular file
// of the user the program runs as, a dangling link never leads to a new file, and a replaced file
// keeps its owner and mode. A file that is not a regular one, or one the user may not write, is
// not replaced either. A refused edit raises KestraError "Unable to write to <file name>" and
// leaves the file as it was, byte for byte.
class IniFileEdit
{
public:
    // Locks the folder and reads the file; raises the error when the file may not be replaced.
    explicit IniFileEdit(const IniFile &file);
    ~IniFileEdit();
    IniFileEdit(const IniFileEdit &) = delete;
    IniFileEdit &operator=(const IniFileEdit &) = delete;

    void writeText(std::string_view section, std::string_view key, std::string_view text);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Replaces the file with the text the writes made; raises the error when it cannot. The lock
    // is released either way.
    void commit();

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

// Where the program keeps its settings file: <configuration folder>/<fileName>; the file name
// alone, which names no file, when the user has no configuration folder at all.
QString settingsFilePath(const QString &fileName = QStringLiteral("Kestra.ini"));

// The configuration folder of the XDG base directory rules: $XDG_CONFIG_HOME when it is an
// absolute path, else <home>/.config, where home is $HOME when that is an absolute path and the
// account's home folder otherwise. Empty when none of them is an absolute path.
QString configurationFolder(
    const QByteArray &xdgConfigHome, const QByteArray &home, const QString &accountHome);

// The home folder of the account the program runs as, from the password database.
QString accountHomeFolder();
