#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// A private-profile (INI) file, named by its path. Every call opens the file, does its work and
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
    // the section to the end of the file. The file is replaced whole or not at all; a refused
    // write raises KestraError "Unable to write to <file name>".
    void writeText(std::string_view section, std::string_view key, std::string_view text);

    // Writes the decimal text of the value.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

private:
    QString m_path;
};

// Where the program keeps its settings file: $XDG_CONFIG_HOME/<fileName>, ~/.config by default.
QString settingsFilePath(const QString &fileName = QStringLiteral("Kestra.ini"));
