#pragma once

#include <QImage>
#include <QSize>
#include <QStringView>

#include <span>

// The glyphs drawn from their SVG files when the program is built, at the sizes the forms show
// them in at the normal pixel density (16 pixels on the glyph buttons, 8 the spin arrows), so
// that the first frame neither parses nor draws any SVG: Qt SVG's code is then never loaded
// into memory unless a glyph is asked for at another size.
struct PrerenderedGlyph
{
    // The SVG file's name without its folder, such as "help.svg".
    const char *fileName;
    // The image is size by size pixels, premultiplied ARGB, row by row.
    int size;
    const quint32 *pixels;
};

// Every prerendered image; made at build time (renderglyphs.cpp).
std::span<const PrerenderedGlyph> prerenderedGlyphs();

// Whether the glyph file (a name such as ":/icons/help.svg" or "help.svg") was drawn at build
// time, which also says that its SVG is sound.
bool isPrerendered(QStringView fileName);

// The glyph file drawn at that size in pixels, or a null image when it was not drawn at that
// size. The image uses the program's own data: it copies nothing.
QImage prerenderedGlyph(QStringView fileName, const QSize &pixels);
