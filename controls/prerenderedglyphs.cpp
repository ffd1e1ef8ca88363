/*
 * Looks glyphs up in the build-time table by file name. Only the part after the last slash is
 * compared, so resource paths and bare names match alike.
 */
#include "prerenderedglyphs.h"

#include <QString>

namespace {

QStringView withoutFolder(QStringView fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    return slash < 0 ? fileName : fileName.sliced(slash + 1);
}

bool isOf(const PrerenderedGlyph &glyph, QStringView fileName)
{
    return withoutFolder(fileName) == QLatin1String(glyph.fileName);
}

} // namespace

bool isPrerendered(QStringView fileName)
{
    for (const PrerenderedGlyph &glyph : prerenderedGlyphs()) {
        if (isOf(glyph, fileName))
            return true;
    }
    return false;
}

QImage prerenderedGlyph(QStringView fileName, const QSize &pixels)
{
    // Only square sizes are stored, so a non-square request returns a null image.
    if (pixels.width() != pixels.height())
        return QImage();
    for (const PrerenderedGlyph &glyph : prerenderedGlyphs()) {
        if (glyph.size == pixels.width() && isOf(glyph, fileName)) {
            // This QImage constructor wraps the table's read-only pixels; any write to the image
            // detaches it into its own copy.
            return QImage(reinterpret_cast<const uchar *>(glyph.pixels), glyph.size, glyph.size,
                QImage::Format_ARGB32_Premultiplied);
        }
    }
    return QImage();
}
