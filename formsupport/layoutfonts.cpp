#include "layoutfonts.h"

#include "layoutpalette.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {
constexpr double ReadableContrast = 4.5;

// What the control's text is drawn on: the face of a button, the field of a list, else the
// window.
QColor faceBehindText(const QWidget *control)
{
    if (qobject_cast<const QAbstractButton *>(control))
        return control->palette().color(QPalette::Button);
    if (qobject_cast<const QAbstractItemView *>(control))
        return control->palette().color(QPalette::Base);
    return control->palette().color(QPalette::Window);
}

// The layout's colour, darkened only as far as it takes to be read on the face: pure red on
// silver, for one, falls short.
QColor readableOn(QColor color, const QColor &face)
{
    for (int step = 0; step < 20 && contrastRatio(color, face) < ReadableContrast; ++step)
        color = QColor(color.darker(110).rgb());
    return color;
}
} // namespace

void applyLayoutFonts(QWidget &form)
{
    const auto controls = form.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const QVariant pixelSize = control->property("fontPixelSize");
        if (pixelSize.isValid()) {
            QFont font = control->font();
            font.setPixelSize(pixelSize.toInt());
            control->setFont(font);
        }
        const QVariant textColor = control->property("textColor");
        if (textColor.isValid()) {
            // The text of every kind of control, in every state, as a style sheet's colour gives.
            QPalette palette = control->palette();
            const QColor color = readableOn(textColor.value<QColor>(), faceBehindText(control));
            for (const QPalette::ColorRole role :
                {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(role, color);
            control->setPalette(palette);
        }
    }
}
