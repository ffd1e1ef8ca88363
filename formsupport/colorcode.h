#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>

// Indexes of the platform's system colour table, as the settings file stores them.
enum class SystemColor : std::int32_t {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    // 25 has no colour.
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

// A colour as the settings file keeps it: 0 or more is an explicit colour 0x00BBGGRR (red in the
// lowest byte), a negative code -(n + 1) the system colour with index n. A control keeps the code
// it was given beside the QColor it shows, so that a save writes back exactly that code.
class ColorCode
{
public:
    constexpr ColorCode() = default;
    constexpr explicit ColorCode(std::int32_t code)
        : m_code(code)
    {
    }

    static constexpr ColorCode fromRgb(int red, int green, int blue)
    {
        return ColorCode((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
    }
    static constexpr ColorCode system(SystemColor color)
    {
        return ColorCode(-static_cast<std::int32_t>(color) - 1);
    }
    // The explicit colour of a QColor; its alpha is not kept.
    static ColorCode fromColor(const QColor &color);

    constexpr std::int32_t code() const { return m_code; }
    constexpr bool isSystemColor() const { return m_code < 0; }
    // The index in the system colour table, -1 for an explicit colour.
    constexpr std::int32_t systemIndex() const { return isSystemColor() ? -(m_code + 1) : -1; }

    // The colour to show. A system colour is taken from the palette; an index without a system
    // colour shows black, and the upper byte of an explicit code is not part of the colour.
    QColor toColor(const QPalette &palette) const;
    // The same against the application's palette.
    QColor toColor() const;

    friend constexpr bool operator==(ColorCode, ColorCode) = default;

private:
    std::int32_t m_code = 0;
};
