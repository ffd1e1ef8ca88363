#pragma once

#include <QPalette>
#include <QProxyStyle>

#include <vector>

// Hands the style one palette object for each set of colours it paints with. Widgets get a new
// palette object whenever a parent's palette changes, and the style names its cached images after
// the object; Qt 6.4 never forgets the name of a cached image that is not asked for again, even
// after QPixmapCache::clear(), so every change of the window colour kept a few KiB for good.
// With equal colours painted through one object, the names repeat and their entries are reused.
class StablePalettes
{
public:
    // How many sets of colours are remembered; the least recently painted is forgotten first.
    static constexpr std::size_t Capacity = 64;

    // The remembered palette with the colours of palette (remembering it when new).
    const QPalette &canonical(const QPalette &palette);

    std::size_t size() const { return m_palettes.size(); }

private:
    std::vector<QPalette> m_palettes; // most recently painted first
};

class StablePaletteStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        QPainter *painter, const QWidget *widget = nullptr) const override;

private:
    mutable StablePalettes m_palettes;
};

// Puts the application's style behind a StablePaletteStyle; call once the application exists.
void installStablePaletteStyle();
