#include "layoutfonts.h"

#include <QColor>
#include <QPalette>
#include <QVariant>
#include <QWidget>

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
            // The text of every kind of control, in every state, as a style sheet's colour gives,
            // exactly the layout's colour on every desktop.
            QPalette palette = control->palette();
            const QColor color = textColor.value<QColor>();
            for (const QPalette::ColorRole role :
                {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                palette.setColor(role, color);
            control->setPalette(palette);
        }
    }
}
