// The settings file: read once at activation, written whole when the window closes.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "formsupport/fontsize.h"
#include "formsupport/handlerguard.h"
#include "platform/inifile.h"

#include <QCloseEvent>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// How soon a close that found the settings folder locked tries again.
constexpr std::chrono::milliseconds CloseRetryPause(50);

std::int16_t low16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

} // namespace

void TForm1::ApplySettings()
{
    // One reading: every key comes from the same file, even when another Kestra replaces it
    // meanwhile.
    const IniText ini = IniFile(m_services.settingsFile, *m_services.files).read();
    // A file without a sound calendar width is not ours to apply.
    if (ini.readInteger("Cal", "Width", -1) <= 0)
        return;

    const auto integer = [&ini](const char *section, const char *key) {
        return ini.readInteger(section, key, -1);
    };
    setCalendarColor(ColorCode(integer("Color", "Cal")));
    setFormColor(ColorCode(integer("Color", "Back")));

    // Outer size and position, then the client area, whose size, read last, is the one kept.
    const int outerHeight = low16(integer("Form", "Height"));
    const int left = low16(integer("Form", "Left"));
    const int outerWidth = low16(integer("Form", "Width"));
    const int top = low16(integer("Form", "Top"));
    const int clientHeight = low16(integer("Form", "CHeight"));
    const int clientWidth = low16(integer("Form", "CWidth"));
    placeWindow({QRect(left, top, outerWidth, outerHeight), QSize(clientWidth, clientHeight)});

    CalendarGrid *calendar = m_ui->Calendar1;
    calendar->resize(calendar->width(), low16(integer("Cal", "Height")));
    calendar->resize(low16(integer("Cal", "Width")), calendar->height());
    calendar->move(16, 96);

    // Its own face ends the calendar's use of the window font.
    QFont font = calendar->font();
    font.setFamily(QString::fromStdString(ini.readText("Font", "Name", "Error")));
    const int size = low16(integer("Font", "Size"));
    applyFontSize(font, size);
    calendar->setFont(font);
    m_calendarFontAsRead = {calendar->font(), size};
    setCalendarFontColor(ColorCode(integer("Font", "Color")));

    setPieBackColor(ColorCode(integer("Pie", "BackColor")));
    setPieColor(ColorCode(integer("Pie", "Color")));
    m_state.LanguageOffset = static_cast<std::uint8_t>(integer("Cal", "Lang") & 0xFF);
}

void TForm1::SaveSettings()
{
    saveSettings(IniFileEdit::DefaultLockWait);
}

void TForm1::saveSettings(std::chrono::milliseconds lockWait)
{
    // All sixteen keys reach the file in one replacement.
    IniFileEdit ini(IniFile(m_services.settingsFile, *m_services.files), lockWait);
    const CalendarGrid *calendar = m_ui->Calendar1;
    const QRect frame = frameGeometry();
    const QFont font = calendar->font();
    // The size read is written back as it was while the calendar keeps the font it gave.
    const int size = m_calendarFontAsRead && m_calendarFontAsRead->font == font
        ? m_calendarFontAsRead->size
        : fontSizeOf(font);
    const ColorCode pie = m_ui->Gauge4->followsParentColor() ? m_colorCodes.form : m_colorCodes.pie;

    ini.writeInteger("Color", "Cal", m_colorCodes.calendar.code());
    ini.writeInteger("Color", "Back", m_colorCodes.form.code());
    ini.writeInteger("Cal", "Height", low16(calendar->height()));
    ini.writeInteger("Cal", "Width", low16(calendar->width()));
    ini.writeInteger("Form", "Height", low16(frame.height()));
    ini.writeInteger("Form", "Width", low16(frame.width()));
    ini.writeInteger("Form", "Left", low16(frame.x()));
    ini.writeInteger("Form", "Top", low16(frame.y()));
    ini.writeInteger("Form", "CHeight", low16(height()));
    ini.writeInteger("Form", "CWidth", low16(width()));
    ini.writeText("Font", "Name", font.family().toStdString());
    ini.writeInteger("Font", "Size", low16(size));
    ini.writeInteger("Font", "Color", m_colorCodes.calendarFont.code());
    ini.writeInteger("Pie", "BackColor", m_colorCodes.pieBack.code());
    ini.writeInteger("Pie", "Color", pie.code());
    ini.writeInteger("Cal", "Lang", m_state.LanguageOffset);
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
    // another program holds the folder's lock the close tries again shortly, for as long as a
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
