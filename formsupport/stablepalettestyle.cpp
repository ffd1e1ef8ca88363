#include "stablepalettestyle.h"

#include <QApplication>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace {

// Paints with the option's palette swapped for the remembered one of equal colours. The option
// is the caller's own, made for this one call; it gets its palette back before the call ends.
template<typename Option, typename Paint>
void paintWithPalette(StablePalettes &palettes, const Option *option, Paint paint)
{
    if (!option) {
        paint(option);
        return;
    }
    QPalette stable = palettes.canonical(option->palette);
    // The colour group in use belongs to the widget's state, not to the colours.
    stable.setCurrentColorGroup(option->palette.currentColorGroup());
    auto *changeable = const_cast<Option *>(option);
    const QPalette own = std::exchange(changeable->palette, stable);
    paint(option);
    changeable->palette = own;
}

} // namespace

const QPalette &StablePalettes::canonical(const QPalette &palette)
{
    auto found = std::find_if(m_palettes.begin(), m_palettes.end(),
        [&](const QPalette &known) { return known.isCopyOf(palette) || known == palette; });
    if (found == m_palettes.end()) {
        if (m_palettes.size() == Capacity)
            m_palettes.pop_back();
        m_palettes.insert(m_palettes.begin(), palette);
    } else if (found != m_palettes.begin()) {
        std::rotate(m_palettes.begin(), found, found + 1);
    }
    return m_palettes.front();
}

void StablePaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    paintWithPalette(m_palettes, option, [&](const QStyleOption *stable) {
        QProxyStyle::drawPrimitive(element, stable, painter, widget);
    });
}

void StablePaletteStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    paintWithPalette(m_palettes, option, [&](const QStyleOption *stable) {
        QProxyStyle::drawControl(element, stable, painter, widget);
    });
}

void StablePaletteStyle::drawComplexControl(ComplexControl control,
    const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    paintWithPalette(m_palettes, option, [&](const QStyleOptionComplex *stable) {
        QProxyStyle::drawComplexControl(control, stable, painter, widget);
    });
}

void installStablePaletteStyle()
{
    if (dynamic_cast<StablePaletteStyle *>(QApplication::style()))
        return;
    // The proxy takes the application's style over; the application then owns the proxy.
    QApplication::setStyle(new StablePaletteStyle(QApplication::style()->name()));
}
