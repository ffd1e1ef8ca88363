// The settings file: read once at activation, written whole when the window closes.
#include "kstr1.h"
#include "ui_kstr1.h"

#include "formsupport/handlerguard.h"
#include "platform/inifile.h"

#include <QCloseEvent>

#include <cstdio>
#include <exception>

namespace {

std::int16_t low16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Font sizes in the file are points at the classic 96 pixels per inch, rounded as MulDiv does.
int pointsFromPixels(int pixels)
{
    return (pixels * 72 + 48) / 96;
}

} // namespace

void TForm1::ApplySettings()
{
    const IniFile ini(m_services.settingsFile);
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
    const int points = low16(integer("Font", "Size"));
    if (points > 0)
        font.setPointSize(points);
    calendar->setFont(font);
    setCalendarFontColor(ColorCode(integer("Font", "Color")));

    setPieBackColor(ColorCode(integer("Pie", "BackColor")));
    setPieColor(ColorCode(integer("Pie", "Color")));
    m_state.LanguageOffset = static_cast<std::uint8_t>(integer("Cal", "Lang") & 0xFF);
}

void TForm1::SaveSettings()
{
    // All sixteen keys reach the file in one replacement.
    IniFileEdit ini {IniFile(m_services.settingsFile)};
    const CalendarGrid *calendar = m_ui->Calendar1;
    const QRect frame = frameGeometry();
    const QFont font = calendar->font();
    const int points = font.pointSize() > 0 ? font.pointSize() : pointsFromPixels(font.pixelSize());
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
    ini.writeInteger("Font", "Size", low16(points));
    ini.writeInteger("Font", "Color", m_colorCodes.calendarFont.code());
    ini.writeInteger("Pie", "BackColor", m_colorCodes.pieBack.code());
    ini.writeInteger("Pie", "Color", pie.code());
    ini.writeInteger("Cal", "Lang", m_state.LanguageOffset);
    ini.commit();
}

void TForm1::FormClose()
{
    // Before the settings have been applied the window holds the layout's values: saving them
    // would replace what the user has.
    if (m_settingsApplied)
        SaveSettings();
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
    // A save that fails keeps the window open; the next close repeats the whole save.
    bool saved = false;
    runGuarded([this, &saved] {
        FormClose();
        saved = true;
    });
    if (!saved) {
        event->ignore();
        return;
    }
    // The program ends with its settings saved: the quit that follows saves nothing more.
    m_ending = true;
    m_endingSaved = true;
}
