/*
 * A die widget drawn on a fixed 64 x 64 canvas that fittedTransform maps onto the widget,
 * stretched, or square and centred when AutoSize is set. Each setter hands its value to
 * updateProperty together with the matching changed signal. setValue also passes the widget to
 * announceValueChange when updateProperty reports a change. paintEvent draws in a fixed order: the
 * background, the top and right sides, the front face, its shaded edge, the outline, the pips and,
 * with focus, a focus frame.
 */
#include "mhdice.h"

#include "fittedtransform.h"
#include "propertyupdate.h"
#include "widgetaccessibility.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include <utility>
#include <vector>

namespace {

// The die is drawn on a 64 x 64 canvas: a front face with a top and a right side behind it.
constexpr QSizeF CanvasSize(64.0, 64.0);
// The top and right sides reach Depth up and to the right of the face, which is pushed down by
// Depth so that they fit: the face spans x 3.5 to 51.5 and y 12.5 to 60.5, and the sides reach x
// 60.5 and y 3.5.
constexpr qreal Depth = 9.0;
constexpr QRectF FrontFace(3.5, 3.5 + Depth, 48.0, 48.0);
// EdgeWidth is the width of the shaded band and also the inset of the area that holds the pips.
constexpr qreal EdgeWidth = 3.0;
constexpr qreal PipRadius = 4.6;
const QColor OutlineColor(48, 48, 48);
const QColor PipColor(16, 16, 16);

// Pip places on a 3 x 3 lattice of the face, (column, row), for the faces 1 to 6.
using Pip = std::pair<int, int>;
// Any value outside 1 to 6 gives no pips.
std::vector<Pip> pipsOf(int value)
{
    switch (value) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}, {2, 2}};
    case 4:
        return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5:
        return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    case 6:
        return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
    default:
        return {};
    }
}

// The top side is the face's top edge together with a copy of that edge moved Depth right and
// Depth up.
QPolygonF topSide()
{
    const QRectF f = FrontFace;
    return QPolygonF({f.topLeft(), f.topLeft() + QPointF(Depth, -Depth),
        f.topRight() + QPointF(Depth, -Depth), f.topRight()});
}

QPolygonF rightSide()
{
    const QRectF f = FrontFace;
    return QPolygonF({f.topRight(), f.topRight() + QPointF(Depth, -Depth),
        f.bottomRight() + QPointF(Depth, -Depth), f.bottomRight()});
}

// The rounded edge along the left and bottom of the face, turned away from the light.
QPolygonF shadedEdge()
{
    const QRectF f = FrontFace;
    const QRectF inner = f.adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
    // The band is an L along the left and bottom edges of the face, cut at an angle at both ends
    // toward the inner corners.
    return QPolygonF({f.topLeft(), inner.topLeft(), inner.bottomLeft(), inner.bottomRight(),
        f.bottomRight(), f.bottomLeft()});
}

} // namespace

MhDice::MhDice(QWidget *parent)
    : QWidget(parent)
{
}

void MhDice::setValue(int value)
{
    // An out-of-range value is rejected before updateProperty, so it never reaches the signal.
    if (value < 1 || value > 6)
        return;
    if (updateProperty(this, m_value, value, &MhDice::valueChanged))
        announceValueChange(this);
}

void MhDice::setFillColor(const QColor &color)
{
    updateProperty(this, m_fillColor, color, &MhDice::fillColorChanged);
}

void MhDice::setBackColor(const QColor &color)
{
    updateProperty(this, m_backColor, color, &MhDice::backColorChanged);
}

void MhDice::setTopSideColor(const QColor &color)
{
    updateProperty(this, m_topSideColor, color, &MhDice::topSideColorChanged);
}

void MhDice::setRightSideColor(const QColor &color)
{
    updateProperty(this, m_rightSideColor, color, &MhDice::rightSideColorChanged);
}

void MhDice::setLeftSideColor(const QColor &color)
{
    updateProperty(this, m_leftSideColor, color, &MhDice::leftSideColorChanged);
}

void MhDice::setAutoSize(bool autoSize)
{
    updateProperty(this, m_autoSize, autoSize, &MhDice::autoSizeChanged);
}

QSize MhDice::sizeHint() const
{
    // The canvas at scale 1.
    return CanvasSize.toSize();
}

void MhDice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background is filled before the transform is set, so it covers the whole widget,
    // including the margins that centring leaves.
    painter.fillRect(rect(), m_backColor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(fittedTransform(CanvasSize, size(), m_autoSize));

    QPen outline(OutlineColor, 1.0);
    outline.setJoinStyle(Qt::RoundJoin);
    // A cosmetic pen stays one pixel wide at any scale.
    outline.setCosmetic(true);
    painter.setPen(outline);
    painter.setBrush(m_topSideColor);
    painter.drawPolygon(topSide());
    painter.setBrush(m_rightSideColor);
    painter.drawPolygon(rightSide());
    // The face and its shaded band are filled without a pen, and the outline is drawn again
    // afterwards so the band cannot cover it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fillColor);
    painter.drawRect(FrontFace);
    painter.setBrush(m_leftSideColor);
    painter.drawPolygon(shadedEdge());
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(FrontFace);

    const QRectF face = FrontFace.adjusted(EdgeWidth, EdgeWidth, -EdgeWidth, -EdgeWidth);
    // The inner face is 48 - 6 = 42 wide, so the step is 10.5, and lattice columns 0, 1 and 2 have
    // their centres 10.5, 21 and 31.5 from its left edge.
    const qreal step = face.width() / 4.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(PipColor);
    for (const auto &[column, row] : pipsOf(m_value)) {
        const QPointF centre = face.topLeft() + QPointF(step * (column + 1), step * (row + 1));
        painter.drawEllipse(centre, PipRadius, PipRadius);
    }

    if (hasFocus()) {
        // The transform is reset so that the focus frame is drawn in widget pixels around the
        // whole widget.
        painter.resetTransform();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
