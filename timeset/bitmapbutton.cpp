/*
 * Paints a push button whose face and focus frame come from the style, while the glyph and caption
 * are placed by hand from the margin and spacing. The setters repaint and signal only when the
 * value really changes, and paintEvent reads both values anew on each paint.
 */
#include "bitmapbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

BitmapButton::BitmapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void BitmapButton::setMargin(int pixels)
{
    // An unchanged value returns here, so setting it again neither repaints nor emits a signal.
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
    // The spacing counts only when there is both a glyph and a caption; a lone glyph or caption
    // gets no gap.
    const int gap = glyph.isNull() || caption.isEmpty() ? 0 : m_spacing;
    int left = m_margin;
    if (left < 0) {
        const int captionWidth = option.fontMetrics.horizontalAdvance(caption);
        // Centres glyph, gap and caption as one block: for a width of 100, a 16-pixel glyph, a gap
        // of 4 and a 40-pixel caption, left is (100 - 60) / 2 = 20.
        left = (width() - (glyphWidth + gap + captionWidth)) / 2;
    }
    if (!glyph.isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPoint corner(left, (height() - glyphSize.height()) / 2);
        painter.drawPixmap(corner + shift, glyph.pixmap(glyphSize, devicePixelRatio(), mode));
    }
    // The caption's area starts after the glyph and gap and runs to the right edge, and the text
    // is left-aligned in it.
    const QRect captionArea(QPoint(left + glyphWidth + gap, 0) + shift,
        QSize(width() - (left + glyphWidth + gap), height()));
    painter.drawItemText(captionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        option.palette, isEnabled(), caption, QPalette::ButtonText);
}
