/*
 * Converts between the settings' signed font sizes and a QFont's point or pixel size.
 */
#include "fontsize.h"

#include <QFont>

void applyFontSize(QFont &font, int size)
{
    if (size > 0)
        font.setPointSize(size);
    else if (size < -1)
        font.setPixelSize(-size);
}

int fontSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // Adding 48, half of 96, before dividing rounds half up: 13 pixels gives 984 / 96, which is 10
    // points.
    return (font.pixelSize() * 72 + 48) / 96;
}
