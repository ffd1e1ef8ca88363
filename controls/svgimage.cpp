/*
 * Draws an SVG scaled to fit a pixel size without distortion and centred on transparency, taking
 * its proportions from the view box or, when that is empty, from the default size.
 */
#include "svgimage.h"

#include <QPainter>
#include <QSvgRenderer>

QImage svgImage(QSvgRenderer &renderer, const QSize &pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = renderer.defaultSize();
    drawn.scale(QSizeF(pixels), Qt::KeepAspectRatio);
    // A 2:1 drawing in 16×16 pixels becomes 16×8, placed at y 4.
    const QRectF target(
        QPointF((pixels.width() - drawn.width()) / 2.0, (pixels.height() - drawn.height()) / 2.0),
        drawn);
    QPainter painter(&image);
    renderer.render(&painter, target);
    return image;
}
