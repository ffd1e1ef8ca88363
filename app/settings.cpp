// The settings file: read once at activation, written whole when the window closes.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "controls/calendargrid.h"
#include "controls/piegauge.h"
#include "formsupport/fontsize.h"
#include "formsupport/handlerguard.h"
#include "platform/filestore.h"
#include "platform/inifile.h"

#include <QCloseEvent>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// How soon a close that found the settings file locked tries again.
constexpr std::chrono::milliseconds CloseRetryPause(50);

// The part of a value that reaches its property, and so the part a save writes back.
enum class Part {
    Whole, // the 32-bit value
    Low16, // modulo 65536, as a 16-bit signed number
    Low8, // the lowest byte, 0 to 255
    Text, // the face name, as text
};

std::int32_t partOf(std::int32_t value, Part part)
{
    switch (part) {
    case Part::Low16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
    case Part::Low8:
        return value & 0xFF;
    case Part::Whole:
    case Part::Text:
        break;
    }
    return value;
}

// A face name as the font system is asked for it: UTF-8, or else, as the original program's
// files are, one character per byte.
QString faceNameText(const std::string &faceName)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(faceName));
    return utf8.hasError() ? QString::fromLatin1(QByteArrayView(faceName)) : text;
}

} // namespace

// One key's value: a number, or for the face name a text.
struct TForm1::SettingValue
{
    std::int32_t number = -1;
    std::string text;
};

// One key of the settings file: where it stands, which part of it counts, its step in
// ApplySettings (which reads in an order of its own), how it is applied and what a save writes.
struct TForm1::SettingsKey
{
    const char *section;
    const char *key;
    Part part;
    int applyStep;
    // Read first, whole: 0 or less ends ApplySettings before anything is applied.
    bool guard;
    // The window's bounds are gathered from their six keys and placed once, after the walk.
    void (*apply)(TForm1 &form, const SettingValue &value, WindowBounds &window);
    SettingValue (*value)(const TForm1 &form);
};

// The sixteen keys in the order SaveSettings writes them.
const std::array<TForm1::SettingsKey, 16> &TForm1::settingsKeys()
{
    using Value = SettingValue;
    // The clang-format of Debian 12 and that of Debian 13 lay a table of lambdas out each its own
    // way: this one keeps the layout it has.
    // clang-format off
    static const std::array<SettingsKey, 16> keys = {{
        {"Color", "Cal", Part::Whole, 2, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.setCalendarColor(ColorCode(value.number));
            },
            [](const TForm1 &form) {
                return Value {form.m_colorCodes.calendar.code(), {}};
            }},
        {"Color", "Back", Part::Whole, 3, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.setFormColor(ColorCode(value.number));
            },
            [](const TForm1 &form) {
                return Value {form.m_colorCodes.form.code(), {}};
            }},
        {"Cal", "Height", Part::Low16, 10, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                CalendarGrid *calendar = form.m_ui->Calendar1;
                calendar->resize(calendar->width(), value.number);
            },
            [](const TForm1 &form) {
                return Value {form.m_ui->Calendar1->height(), {}};
            }},
        {"Cal", "Width", Part::Low16, 11, true,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                CalendarGrid *calendar = form.m_ui->Calendar1;
                calendar->resize(value.number, calendar->height());
                // Back at its place in the layout, whatever size it now has.
                calendar->move(16, 96);
            },
            [](const TForm1 &form) {
                return Value {form.m_ui->Calendar1->width(), {}};
            }},
        {"Form", "Height", Part::Low16, 4, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.frame.setHeight(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.frameGeometry().height(), {}};
            }},
        {"Form", "Width", Part::Low16, 6, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.frame.setWidth(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.frameGeometry().width(), {}};
            }},
        {"Form", "Left", Part::Low16, 5, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.frame.moveLeft(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.frameGeometry().x(), {}};
            }},
        {"Form", "Top", Part::Low16, 7, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.frame.moveTop(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.frameGeometry().y(), {}};
            }},
        // The client area's size, applied after the outer one, is the one kept.
        {"Form", "CHeight", Part::Low16, 8, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.clientSize->setHeight(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.height(), {}};
            }},
        {"Form", "CWidth", Part::Low16, 9, false,
            [](TForm1 &, const Value &value, WindowBounds &window) {
                window.clientSize->setWidth(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.width(), {}};
            }},
        {"Font", "Name", Part::Text, 13, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.applyCalendarFace(value.text);
            },
            [](const TForm1 &form) {
                return Value {-1, form.calendarFaceToSave()};
            }},
        {"Font", "Size", Part::Low16, 14, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.applyCalendarFontSize(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.calendarFontSizeToSave(), {}};
            }},
        {"Font", "Color", Part::Whole, 15, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.setCalendarFontColor(ColorCode(value.number));
            },
            [](const TForm1 &form) {
                return Value {form.m_colorCodes.calendarFont.code(), {}};
            }},
        {"Pie", "BackColor", Part::Whole, 16, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.setPieBackColor(ColorCode(value.number));
            },
            [](const TForm1 &form) {
                return Value {form.m_colorCodes.pieBack.code(), {}};
            }},
        {"Pie", "Color", Part::Whole, 17, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.setPieColor(ColorCode(value.number));
            },
            [](const TForm1 &form) {
                const bool follows = form.m_ui->Gauge4->followsParentColor();
                return Value {
                    (follows ? form.m_colorCodes.form : form.m_colorCodes.pie).code(), {}};
            }},
        {"Cal", "Lang", Part::Low8, 18, false,
            [](TForm1 &form, const Value &value, WindowBounds &) {
                form.m_state.LanguageOffset = static_cast<std::uint8_t>(value.number);
            },
            [](const TForm1 &form) {
                return Value {form.m_state.LanguageOffset, {}};
            }},
    }};
    // clang-format on
    return keys;
}

void TForm1::ApplySettings()
{
    const auto &keys = settingsKeys();
    // What saves killed part-way left beside the file goes first.
    m_services.files->removeLeftovers(m_services.settingsFile);
    // One reading: every key comes from the same file, even when another Kestra replaces it
    // meanwhile.
    const IniText ini = IniFile(m_services.settingsFile, *m_services.files).read();
    // A file without a sound calendar width is not ours to apply.
    const SettingsKey &guard = *std::ranges::find_if(keys, &SettingsKey::guard);
    if (ini.readInteger(guard.section, guard.key, -1) <= 0)
        return;

    static const auto applyOrder = [] {
        std::array<const SettingsKey *, 16> order {};
        std::ranges::transform(
            settingsKeys(), order.begin(), [](const SettingsKey &key) { return &key; });
        std::ranges::sort(order, {}, &SettingsKey::applyStep);
        return order;
    }();
    WindowBounds window {QRect(), QSize()};
    for (const SettingsKey *key : applyOrder) {
        const SettingValue value = key->part == Part::Text
            ? SettingValue {-1, ini.readText(key->section, key->key, "Error")}
            : SettingValue {partOf(ini.readInteger(key->section, key->key, -1), key->part), {}};
        key->apply(*this, value, window);
    }
    placeWindow(window);
}

void TForm1::applyCalendarFace(const std::string &faceName)
{
    // Its own face ends the calendar's use of the window font.
    QFont font = m_ui->Calendar1->font();
    font.setFamily(faceNameText(faceName));
    m_ui->Calendar1->setFont(font);
    m_calendarFaceAsRead = {font.family(), faceName};
}

void TForm1::applyCalendarFontSize(int size)
{
    CalendarGrid *calendar = m_ui->Calendar1;
    QFont font = calendar->font();
    ::applyFontSize(font, size);
    calendar->setFont(font);
    m_calendarFontAsRead = {calendar->font(), size};
}

std::string TForm1::calendarFaceToSave() const
{
    // A face the user did not change goes back as it was read, whatever its encoding.
    const QString family = m_ui->Calendar1->font().family();
    return m_calendarFaceAsRead && m_calendarFaceAsRead->family == family
        ? m_calendarFaceAsRead->faceName
        : family.toStdString();
}

int TForm1::calendarFontSizeToSave() const
{
    // The size read is written back as it was while the calendar keeps the font it gave.
    const QFont font = m_ui->Calendar1->font();
    return m_calendarFontAsRead && m_calendarFontAsRead->font == font ? m_calendarFontAsRead->size
                                                                      : fontSizeOf(font);
}

void TForm1::SaveSettings()
{
    saveSettings(IniFileEdit::DefaultLockWait);
}

void TForm1::saveSettings(std::chrono::milliseconds lockWait)
{
    // All sixteen keys reach the file in one replacement.
    IniFileEdit ini(IniFile(m_services.settingsFile, *m_services.files), lockWait);
    for (const SettingsKey &key : settingsKeys()) {
        const SettingValue value = key.value(*this);
        if (key.part == Part::Text)
            ini.writeText(key.section, key.key, value.text);
        else
            ini.writeInteger(key.section, key.key, partOf(value.number, key.part));
    }
    ini.commit();
}

void TForm1::saveAppliedSettings(std::chrono::milliseconds lockWait)
{
    // Before the settings have been applied the window holds the layout's values: saving them
    // would replace what the user has.
    if (m_settingsApplied)
        saveSettings(lockWait);
}

void TForm1::FormClose()
{
    saveAppliedSettings(IniFileEdit::DefaultLockWait);
}

bool TForm1::saveReportingToStandardError()
{
    try {
        FormClose();
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s.\n", qPrintable(applicationTitle()), error.what());
        return false;
    }
}

bool TForm1::saveForSession()
{
    // Once ending, the settings have been saved already, or tried.
    if (m_ending)
        return m_endingSaved;
    return saveReportingToStandardError();
}

bool TForm1::saveForEnding()
{
    if (!m_ending) {
        m_ending = true;
        m_endingSaved = saveReportingToStandardError();
    }
    return m_endingSaved;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Ending, the settings have been saved once already, or tried.
    if (m_ending)
        return;
    // A save that fails keeps the window open; the next close repeats the whole save. While
    // another program holds the file's lock the close tries again shortly, for as long as a
    // save may take, and the window goes on answering meanwhile.
    bool saved = false;
    bool retry = false;
    runGuarded([this, &saved, &retry] {
        try {
            saveAppliedSettings(std::chrono::milliseconds::zero());
            saved = true;
        } catch (const IniFileBusy &) {
            if (!m_closeLockDeadline)
                m_closeLockDeadline = QDeadlineTimer(IniFileEdit::DefaultLockWait);
            if (m_closeLockDeadline->hasExpired())
                throw;
            retry = true;
        }
    });
    if (!retry)
        m_closeLockDeadline.reset();
    if (!saved) {
        event->ignore();
        if (retry) {
            QTimer::singleShot(CloseRetryPause, this, [this] {
                if (m_closeLockDeadline)
                    close();
            });
        }
        return;
    }
    // The program ends with its settings saved: the quit that follows saves nothing more.
    m_ending = true;
    m_endingSaved = true;
}
