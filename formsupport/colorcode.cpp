#include "colorcode.h"

#include <QGuiApplication>

#include <array>
#include <optional>

namespace {

struct PaletteColor
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr PaletteColor active(QPalette::ColorRole role)
{
    return {QPalette::Active, role};
}

constexpr PaletteColor inactive(QPalette::ColorRole role)
{
    return {QPalette::Inactive, role};
}

// The system colour table in the palette's terms. Windows draws its client areas with the
// window colour and its dialogs with the button face, which in Qt are Base and Button.
constexpr std::array<std::optional<PaletteColor>, 31> SystemColors = {
    active(QPalette::Button), // scroll bar
    active(QPalette::Dark), // desktop
    active(QPalette::Highlight), // active caption
    inactive(QPalette::Highlight), // inactive caption
    active(QPalette::Window), // menu
    active(QPalette::Base), // window
    active(QPalette::Shadow), // window frame
    active(QPalette::WindowText), // menu text
    active(QPalette::Text), // window text
    active(QPalette::HighlightedText), // caption text
    active(QPalette::Window), // active border
    inactive(QPalette::Window), // inactive border
    active(QPalette::Mid), // application workspace
    active(QPalette::Highlight), // highlight
    active(QPalette::HighlightedText), // highlight text
    active(QPalette::Button), // button face
    active(QPalette::Dark), // button shadow
    PaletteColor {QPalette::Disabled, QPalette::Text}, // grey text
    active(QPalette::ButtonText), // button text
    inactive(QPalette::HighlightedText), // inactive caption text
    active(QPalette::Light), // button highlight
    active(QPalette::Shadow), // 3D dark shadow
    active(QPalette::Midlight), // 3D light
    active(QPalette::ToolTipText), // info text
    active(QPalette::ToolTipBase), // info background
    std::nullopt, // no colour
    active(QPalette::Link), // hot-tracked item
    active(QPalette::Highlight), // gradient of the active caption
    inactive(QPalette::Highlight), // gradient of the inactive caption
    active(QPalette::Highlight), // menu highlight
    active(QPalette::Window), // menu bar
};

} // namespace

ColorCode ColorCode::fromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

QColor ColorCode::toColor(const QPalette &palette) const
{
    if (!isSystemColor())
        return QColor(m_code & 0xFF, (m_code >> 8) & 0xFF, (m_code >> 16) & 0xFF);
    const std::int32_t index = systemIndex();
    if (index >= std::int32_t(SystemColors.size()) || !SystemColors[std::size_t(index)])
        return QColor(Qt::black);
    const PaletteColor &color = *SystemColors[std::size_t(index)];
    return palette.color(color.group, color.role);
}

QColor ColorCode::toColor() const
{
    return toColor(QGuiApplication::palette());
}
