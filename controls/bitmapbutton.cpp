#include "bitmapbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

BitmapButton::BitmapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void BitmapButton::setMargin(int pixels)
{
    if (m_margin == pixels)
        return;
    m_margin = pixels;
    update();
    Q_EMIT marginChanged(pixels);
}

void BitmapButton::setSpacing(int pixels)
{
    if (m_spacing == pixels)
        return;
    m_spacing = pixels;
    update();
    Q_EMIT spacingChanged(pixels);
}

BitmapButtonLayout bitmapButtonLayout(
    int buttonWidth, int glyphWidth, int captionWidth, int margin, int spacing)
{
    // Spacing means nothing without both a glyph and a caption.
    if (glyphWidth == 0 || captionWidth == 0)
        spacing = 0;
    if (margin == -1 && spacing == -1) {
        // Margin, gap and the space after the caption all alike.
        margin = (buttonWidth - (glyphWidth + captionWidth)) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (buttonWidth - (glyphWidth + spacing + captionWidth) + 1) / 2;
    } else if (spacing == -1) {
        // The caption centred in the room between the glyph and the far edge.
        spacing = (buttonWidth - (margin + glyphWidth) - captionWidth) / 2;
    }
    return {margin, spacing};
}

void BitmapButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon glyph = option.icon;
    // The style draws the face and the focus frame; glyph and caption are placed here.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    // A pressed button moves its contents as the style's own buttons do.
    QPoint shift;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
            style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QSize glyphSize = glyph.isNull() ? QSize() : iconSize();
    const int glyphWidth = glyph.isNull() ? 0 : glyphSize.width();
    const int captionWidth = caption.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(caption);
    const auto [left, gap]
        = bitmapButtonLayout(width(), glyphWidth, captionWidth, m_margin, m_spacing);
    if (!glyph.isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPoint corner(left, (height() - glyphSize.height()) / 2);
        painter.drawPixmap(corner + shift, glyph.pixmap(glyphSize, devicePixelRatio(), mode));
    }
    const QRect captionArea(QPoint(left + glyphWidth + gap, 0) + shift,
        QSize(width() - (left + glyphWidth + gap), height()));
    painter.drawItemText(captionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        option.palette, isEnabled(), caption, QPalette::ButtonText);
}
