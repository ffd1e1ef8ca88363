#pragma once

#include <QSizeF>
#include <QTransform>

// Maps a drawing made in fixed logical coordinates (0,0 to logicalSize) onto a widget.
// keepAspect scales both axes alike and centres the drawing; otherwise it is stretched.
QTransform fittedTransform(const QSizeF &logicalSize, const QSizeF &widgetSize, bool keepAspect);
