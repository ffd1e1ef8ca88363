#pragma once

#include <QImage>
#include <QSize>

class QSvgRenderer;

// The drawing of the renderer in an image of the given size in pixels, transparent around it:
// kept in its proportions and centred. The glyphs are drawn this way both when the program is
// built and when it runs.
QImage svgImage(QSvgRenderer &renderer, const QSize &pixels);
