/*
 * Builds the transform that takes logical drawing coordinates to widget pixels, either stretched
 * or scaled evenly and centred.
 */
#include "fittedtransform.h"

#include <algorithm>

QTransform fittedTransform(const QSizeF &logicalSize, const QSizeF &widgetSize, bool keepAspect)
{
    // An empty size on either side collapses the drawing to a point instead of dividing by zero.
    if (logicalSize.isEmpty() || widgetSize.isEmpty())
        return QTransform::fromScale(0.0, 0.0);
    const qreal scaleX = widgetSize.width() / logicalSize.width();
    const qreal scaleY = widgetSize.height() / logicalSize.height();
    if (!keepAspect)
        return QTransform::fromScale(scaleX, scaleY);
    // Fitting 64 x 64 into 128 x 96 gives scale 1.5, left 16, top 0.
    const qreal scale = std::min(scaleX, scaleY);
    const qreal left = (widgetSize.width() - logicalSize.width() * scale) / 2.0;
    const qreal top = (widgetSize.height() - logicalSize.height() * scale) / 2.0;
    return QTransform(scale, 0.0, 0.0, scale, left, top);
}
