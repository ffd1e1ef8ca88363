/*
 * Paints a progress pie on a rectangle filled with color(). While m_followsParentColor holds,
 * color() reads the palette's window colour, so a palette change repaints the gauge and emits
 * colorChanged again. Setting any other colour ends this following for good.
 */
#include "piegauge.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal OutlineWidth = 1.5;

} // namespace

PieGauge::PieGauge(QWidget *parent)
    : ProgressGauge(parent)
{
}

QColor PieGauge::color() const
{
    return m_followsParentColor ? palette().color(QPalette::Window) : m_color;
}

void PieGauge::setColor(const QColor &color)
{
    // The comparison is against the colour shown, not m_color, so setting the current window
    // colour keeps the gauge following.
    if (color == this->color())
        return;
    m_followsParentColor = false;
    m_color = color;
    update();
    Q_EMIT colorChanged(m_color);
}

QSize PieGauge::sizeHint() const
{
    return QSize(137, 145);
}

void PieGauge::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && m_followsParentColor) {
        update();
        Q_EMIT colorChanged(color());
    }
    ProgressGauge::changeEvent(event);
}

void PieGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
    // At the hinted 137 by 145 size, the diameter is 137 − 3 − 2 = 132, which leaves room for the
    // outline.
    const qreal diameter = std::min(width(), height()) - 2.0 * OutlineWidth - 2.0;
    if (diameter <= 0.0)
        return;
    const QRectF disc(
        QRectF(rect()).center() - QPointF(diameter, diameter) / 2.0, QSizeF(diameter, diameter));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backColor());
    painter.drawEllipse(disc);
    painter.setBrush(foreColor());
    // Qt counts angles anticlockwise in sixteenths of a degree from three o'clock.
    painter.drawPie(disc, 90 * 16, -progress() * 360 * 16 / 100);
    painter.setPen(QPen(foreColor(), OutlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(disc);

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, percentText());
}
