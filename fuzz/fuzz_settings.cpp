// The settings file is untrusted input: whatever bytes it holds, each of the window's sixteen
// keys reads as a short text or a whole number (else the default), and saving over the file
// changes the written keys only.
#include "fuzzcheck.h"

#include "platform/inifile.h"
#include "platform/kestraerror.h"
#include "platform/shortstring.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct SettingsKey
{
    std::string_view section;
    std::string_view key;
};

// The keys in the order the main window saves them.
constexpr std::array<SettingsKey, 16> SettingsKeys = {{
    {"Color", "Cal"},
    {"Color", "Back"},
    {"Cal", "Height"},
    {"Cal", "Width"},
    {"Form", "Height"},
    {"Form", "Width"},
    {"Form", "Left"},
    {"Form", "Top"},
    {"Form", "CHeight"},
    {"Form", "CWidth"},
    {"Font", "Name"},
    {"Font", "Size"},
    {"Font", "Color"},
    {"Pie", "BackColor"},
    {"Pie", "Color"},
    {"Cal", "Lang"},
}};

QString settingsPath()
{
    static QTemporaryDir folder;
    check(folder.isValid());
    return folder.filePath(QStringLiteral("Kestra.ini"));
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return result;
}

struct KeyReading
{
    std::string text;
    std::int32_t integer = 0;
};

std::array<KeyReading, 16> readAll(const IniFile &file)
{
    std::array<KeyReading, 16> readings;
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        const auto [section, key] = SettingsKeys[i];
        readings[i].text = file.readText(section, key, "Error");
        // The maximum counts characters as the display shows them, one for each unreadable byte.
        const std::string &text = readings[i].text;
        check(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4().size()
            <= static_cast<qsizetype>(ShortStringMaximum));
        readings[i].integer = file.readInteger(section, key, -1);
        // A second default shows whether the value was read or defaulted.
        const std::int32_t other = file.readInteger(section, key, 7);
        check(readings[i].integer == other || (readings[i].integer == -1 && other == 7));
    }
    return readings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = settingsPath();
    {
        QFile out(path);
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(out.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::string content = lowered(bytes);

    IniFile file(path);
    const std::array<KeyReading, 16> before = readAll(file);
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        // A key whose name is nowhere in the file can only read as the default.
        if (content.find(lowered(SettingsKeys[i].key)) == std::string::npos) {
            check(before[i].text == "Error");
            check(before[i].integer == -1);
        }
    }

    // Saving over the file: the written keys read back, the others keep their values.
    try {
        file.writeInteger("Cal", "Width", 640);
        file.writeText("Font", "Name", " Liberation Sans ");
    } catch (const KestraError &) {
        check(false);
    }
    const std::array<KeyReading, 16> after = readAll(file);
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i) {
        const auto [section, key] = SettingsKeys[i];
        if (section == "Cal" && key == "Width") {
            check(after[i].integer == 640);
        } else if (section == "Font" && key == "Name") {
            check(after[i].text == " Liberation Sans ");
        } else {
            check(after[i].text == before[i].text);
            check(after[i].integer == before[i].integer);
        }
    }
    return 0;
}
