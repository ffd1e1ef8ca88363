/*
 * Checks whether a style paints button faces in the palette's colours by drawing an off-screen
 * probe button. If the form's style does not, the form and all of its current children are moved
 * to one shared Fusion StablePaletteStyle.
 */
#include "layoutstyle.h"

#include "layoutpalette.h"
#include "stablepalettestyle.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace {

// A face this close to the palette's is the palette's, shaded as the style shades a face.
constexpr double SameFace = 1.5;

QStyle *paletteStyle()
{
    // The QPointer lets a deleted style be noticed and made again. qApp owns the style from then
    // on.
    static QPointer<QStyle> style;
    if (!style) {
        style = new StablePaletteStyle(QStringLiteral("Fusion"));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

bool paintsWithPalette(QStyle *style)
{
    QPushButton probe;
    probe.setStyle(style);
    const QPalette palette = layoutPalette(QColor(192, 192, 192));
    probe.setPalette(palette);
    probe.resize(64, 24);
    const QImage picture = probe.grab().toImage();
    // The middle pixel of the grabbed button is taken as the face, away from its frame.
    const QColor face = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return contrastRatio(face, palette.color(QPalette::Button)) < SameFace;
}

void useLayoutStyle(QWidget &form)
{
    // A style that already paints with the palette is left in place.
    if (paintsWithPalette(form.style()))
        return;
    QStyle *style = paletteStyle();
    form.setStyle(style);
    const auto controls = form.findChildren<QWidget *>();
    // QWidget::setStyle does not reach child widgets, so each child is given the style itself.
    for (QWidget *control : controls)
        control->setStyle(style);
}
