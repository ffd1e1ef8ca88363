/*
 * Draws a ProgressGauge as a framed bar, and picks for each part of the bar a black or white
 * percentage text by its contrast with that part's colour.
 */
#include "bargauge.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace {

const QColor FrameColor(64, 64, 64);

double relativeLuminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
        + 0.0722 * linear(color.blueF());
}

// Black or white, whichever stands out more against the background.
QColor readableTextColor(const QColor &background)
{
    const double luminance = relativeLuminance(background);
    const double againstBlack = (luminance + 0.05) / 0.05;
    // These are the contrast ratios against black (luminance 0) and white (luminance 1). Mid grey
    // 0.5 has luminance about 0.21, which gives 5.3 against black and 4.0 against white, so the
    // text is black.
    const double againstWhite = 1.05 / (luminance + 0.05);
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

BarGauge::BarGauge(QWidget *parent)
    : ProgressGauge(parent)
{
}

QSize BarGauge::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 4);
}

void BarGauge::paintEvent(QPaintEvent *)
{
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (inner.isEmpty())
        return;
    QPainter painter(this);
    // Rounds to the nearest pixel: 98 pixels at 33 percent give (3234 + 50) / 100 = 32.
    const int filledWidth = (inner.width() * progress() + 50) / 100;
    const QRect filled(inner.topLeft(), QSize(filledWidth, inner.height()));
    const QRect empty(
        inner.left() + filledWidth, inner.top(), inner.width() - filledWidth, inner.height());
    painter.fillRect(filled, foreColor());
    painter.fillRect(empty, backColor());
    painter.setPen(FrameColor);
    // The frame takes the one-pixel border left around inner. The rectangle is one pixel smaller
    // because drawRect's outline reaches one pixel past its right and bottom edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // The text is drawn twice, each time clipped to one part, in a colour that part can carry.
    const QString text = percentText();
    for (const auto &[part, background] :
        {std::pair(filled, foreColor()), std::pair(empty, backColor())}) {
        if (part.isEmpty())
            continue;
        painter.setClipRect(part);
        painter.setPen(readableTextColor(background));
        painter.drawText(inner, Qt::AlignCenter, text);
    }
}
