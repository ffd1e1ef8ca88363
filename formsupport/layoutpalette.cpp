/*
 * Computes contrast ratios from the sRGB relative luminance and uses them to choose text colours.
 * A colour that does not read on a background is mixed toward black or white until it does. The
 * palette for forms with fixed layout colours is built on silver faces, with window text chosen by
 * that contrast test.
 */
#include "layoutpalette.h"

#include <QGuiApplication>
#include <QtMath>

#include <algorithm>

namespace {

double channelLuminance(double channel)
{
    // This is the sRGB transfer curve: it turns a gamma-encoded channel in 0..1 into linear light.
    return channel <= 0.04045 ? channel / 12.92 : qPow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    // Green weighs most and blue least, following the standard luminance weights.
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF())
        + 0.0722 * channelLuminance(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The 0.05 added to both sides keeps black from dividing by zero. Black against white gives (1
    // + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableTextOn(const QColor &background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

QColor readableColorOn(const QColor &color, const QColor &background, double ratio)
{
    const QColor toward = readableTextOn(background);
    const QColor rgb = color.toRgb();
    // In steps of a twentieth of the way: the hue stays near enough to be recognised.
    constexpr int Steps = 20;
    // Step 0 is the colour unchanged. The last step mixes 95% toward the target, so a colour that
    // never reaches the ratio falls through to pure black or white below.
    for (int step = 0; step < Steps; ++step) {
        const double share = double(step) / Steps;
        const QColor mixed
            = QColor::fromRgbF(float(rgb.redF() + (toward.redF() - rgb.redF()) * share),
                float(rgb.greenF() + (toward.greenF() - rgb.greenF()) * share),
                float(rgb.blueF() + (toward.blueF() - rgb.blueF()) * share));
        if (contrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    return toward;
}

QColor layoutWindowText(const QColor &desktopWindowText)
{
    const QColor silver(192, 192, 192);
    constexpr double Readable = 4.5;
    // Silver has a luminance of about 0.53. Black on it gives about 11.5, so black desktop text is
    // kept; white gives about 1.8, so light text becomes black.
    return contrastRatio(desktopWindowText, silver) >= Readable ? desktopWindowText.toRgb()
                                                                : QColor(Qt::black);
}

QPalette layoutPalette(const QColor &window)
{
    // The window text comes from the application palette at the time of the call.
    return layoutPalette(window, QGuiApplication::palette().color(QPalette::WindowText));
}

QPalette layoutPalette(const QColor &window, const QColor &desktopWindowText)
{
    const QColor silver(192, 192, 192);
    const QColor gray(128, 128, 128);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor navy(0, 0, 128);

    // In QPalette's constructor order: window text and text are black, button silver, light white,
    // dark gray, mid 160 grey, bright text and base white, and window the given colour.
    QPalette palette(
        black, silver, white, gray, QColor(160, 160, 160), black, white, white, window);
    palette.setColor(QPalette::WindowText, layoutWindowText(desktopWindowText));
    palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
    palette.setColor(QPalette::Shadow, black);
    palette.setColor(QPalette::AlternateBase, QColor(240, 240, 240));
    palette.setColor(QPalette::Highlight, navy);
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, gray);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    // In the Disabled group all three text roles turn gray, so disabled controls differ from
    // enabled ones whatever the desktop's text colour.
    for (const QPalette::ColorRole role :
        {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, gray);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, gray);
    return palette;
}
