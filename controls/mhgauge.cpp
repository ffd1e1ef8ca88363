/*
 * Draws a half-circle needle gauge on a fixed 221 by 100 canvas, which paintEvent maps onto the
 * widget with fittedTransform before adding the style's focus rectangle on top. Each setter goes
 * through updateProperty, so a real change repaints and emits its signal, and a new Value is also
 * announced to accessibility. Painting draws the frame first and then the dial. The dial places
 * the hub and radius from dialRect and the caption's height, then draws the scale, the caption,
 * the readout box and last the needle, so the needle lies over the readout. Ticks come from
 * scaleSteps and ceilToMultiple, and both ticks and needle are placed through needleFraction and
 * scalePoint.
 */
#include "mhgauge.h"

#include "fittedtransform.h"
#include "propertyupdate.h"
#include "widgetaccessibility.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The gauge is drawn on a canvas of its natural size; the inner margins are canvas units.
constexpr QSizeF CanvasSize(221.0, 100.0);
constexpr qreal HubRadius = 5.0;
constexpr qreal MajorTickLength = 8.0;
constexpr qreal MinorTickLength = 4.0;
// Labels are centred 17 units inside the arc, clear of the 8-unit major ticks.
constexpr qreal LabelInset = 17.0;
constexpr int LabelPixelSize = 9;
constexpr int CaptionPixelSize = 11;
constexpr int ReadoutPixelSize = 10;

// The scale's steps: labelled ticks at 1, 2 or 5 times a power of ten, about five of them
// over the range, each divided by minor ticks when the division comes out whole.
struct ScaleSteps
{
    // A minor step of 0 means the scale has no minor ticks, and paintScale then steps by the major
    // step.
    qint64 major = 1;
    qint64 minor = 0;
};

// Worked examples. A range of 100 gives raw 20, magnitude 10 and normalised 2, so major 20 with
// minor 5. A range of 37 gives normalised 7.4, which rounds up to 10, so major 10 with minor 2.
// The range must be positive because log10 of zero is not finite; paintScale calls this only when
// Max exceeds Min.
ScaleSteps scaleSteps(qint64 range)
{
    const double raw = double(range) / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normalised = raw / magnitude;
    const int mantissa = normalised <= 1.0 ? 1 : normalised <= 2.0 ? 2 : normalised <= 5.0 ? 5 : 10;
    ScaleSteps steps;
    // A range of 3 gives round(10 × 0.1) = 1. The floor of 1 keeps the tick loop advancing.
    steps.major = std::max<qint64>(1, std::llround(mantissa * magnitude));
    // A step of 2×10^n splits into 4 whole parts, and 1×10^n or 5×10^n into 5. Major 2 gives no
    // minor ticks because 2 % 4 is not zero, while major 5 gives minor 1.
    const qint64 divisions = mantissa == 2 ? 4 : 5;
    if (steps.major % divisions == 0)
        steps.minor = steps.major / divisions;
    return steps;
}

// Returns the smallest multiple of a positive step that is at least value. Division truncates
// toward zero, so for -7 and 5 the quotient -1 already gives -5 with no increment, while for 7 the
// quotient 1 gives 5 < 7 and is raised to give 10.
qint64 ceilToMultiple(qint64 value, qint64 step)
{
    qint64 quotient = value / step;
    if (quotient * step < value)
        ++quotient;
    return quotient * step;
}

// The point at a fraction of the scale: 0 on the left, 1 on the right, over the top.
QPointF scalePoint(const QPointF &centre, qreal radius, double fraction)
{
    // Fraction 0 gives angle π (left), 0.5 points straight up and 1 gives angle 0 (right). The y
    // offset is negated because screen y grows downward.
    const double angle = std::numbers::pi * (1.0 - fraction);
    return centre + QPointF(radius * std::cos(angle), -radius * std::sin(angle));
}

QFont sizedFont(QFont font, int pixelSize, bool bold)
{
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The colour a share of the way from the given one to white; lighter() cannot brighten
// a colour already at full value, such as yellow.
QColor towardsWhite(const QColor &color, double share)
{
    // Each channel moves the given share of the way to 1.0. With share 0.7, a channel of 0.0
    // becomes 0.7 and a channel of 1.0 stays 1.0.
    const auto mix = [share](double channel) { return channel + (1.0 - channel) * share; };
    return QColor::fromRgbF(mix(color.redF()), mix(color.greenF()), mix(color.blueF()));
}

// A 3-D edge: light along the top and left, dark along the bottom and right.
void drawBevel(QPainter &painter, const QRectF &rect, const QColor &light, const QColor &dark)
{
    // Passing dark as light and light as dark gives a sunken edge instead, as paintFrame does for
    // the dial.
    painter.setPen(QPen(light, 1.0));
    painter.drawPolyline(QPolygonF({rect.bottomLeft(), rect.topLeft(), rect.topRight()}));
    painter.setPen(QPen(dark, 1.0));
    painter.drawPolyline(QPolygonF({rect.topRight(), rect.bottomRight(), rect.bottomLeft()}));
}

} // namespace

MhGauge::MhGauge(QWidget *parent)
    : QWidget(parent)
{
}

double MhGauge::needleFraction(int value, int min, int max)
{
    if (max <= min)
        return 0.0;
    // Working in double means a span such as INT_MAX minus INT_MIN cannot overflow. A value of 150
    // on a 0 to 100 scale gives 1.5, which is clamped to 1.0.
    const double fraction = (double(value) - double(min)) / (double(max) - double(min));
    return std::clamp(fraction, 0.0, 1.0);
}

void MhGauge::setCaption(const QString &caption)
{
    updateProperty(this, m_caption, caption, &MhGauge::captionChanged);
}

void MhGauge::setMin(int min)
{
    updateProperty(this, m_min, min, &MhGauge::minChanged);
}

void MhGauge::setMax(int max)
{
    updateProperty(this, m_max, max, &MhGauge::maxChanged);
}

void MhGauge::setValue(int value)
{
    // updateProperty returns false for an unchanged value, so only a real change is announced.
    if (updateProperty(this, m_value, value, &MhGauge::valueChanged))
        announceValueChange(this);
}

void MhGauge::setNeedleWidth(int width)
{
    updateProperty(this, m_needleWidth, width, &MhGauge::needleWidthChanged);
}

void MhGauge::setGaugeStyle(int style)
{
    updateProperty(this, m_gaugeStyle, style, &MhGauge::gaugeStyleChanged);
}

void MhGauge::setInnerTop(int margin)
{
    updateProperty(this, m_innerTop, margin, &MhGauge::innerTopChanged);
}

void MhGauge::setInnerLeft(int margin)
{
    updateProperty(this, m_innerLeft, margin, &MhGauge::innerLeftChanged);
}

void MhGauge::setInnerRight(int margin)
{
    updateProperty(this, m_innerRight, margin, &MhGauge::innerRightChanged);
}

void MhGauge::setInnerBottom(int margin)
{
    updateProperty(this, m_innerBottom, margin, &MhGauge::innerBottomChanged);
}

void MhGauge::setBackColor(const QColor &color)
{
    updateProperty(this, m_backColor, color, &MhGauge::backColorChanged);
}

void MhGauge::setForeColor(const QColor &color)
{
    updateProperty(this, m_foreColor, color, &MhGauge::foreColorChanged);
}

void MhGauge::setAutoSize(bool autoSize)
{
    updateProperty(this, m_autoSize, autoSize, &MhGauge::autoSizeChanged);
}

QSize MhGauge::sizeHint() const
{
    return CanvasSize.toSize();
}

QRectF MhGauge::dialRect() const
{
    // With the default margins of 10, the dial runs from (10, 10) to (211, 90), which is 201 by 80
    // units.
    return QRectF(QPointF(0.0, 0.0), CanvasSize)
        .adjusted(m_innerLeft, m_innerTop, -m_innerRight, -m_innerBottom);
}

void MhGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The fill happens before the transform is set, so it covers the whole widget, including any
    // area the fitted canvas leaves uncovered.
    painter.fillRect(rect(), m_backColor);
    painter.setTransform(fittedTransform(CanvasSize, size(), m_autoSize));
    paintFrame(painter);
    paintDial(painter);

    if (hasFocus()) {
        // Between the frame and the dial, where nothing else is drawn.
        painter.resetTransform();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void MhGauge::paintDial(QPainter &painter) const
{
    // The caption sits under the hub; the scale takes the room above.
    const QRectF dial = dialRect();
    const QFont captionFont = sizedFont(font(), CaptionPixelSize, true);
    const qreal captionHeight = m_caption.isEmpty() ? 0.0 : QFontMetricsF(captionFont).height();
    // With the default margins and no caption, the centre is x 110.5 and y 90 − 0 − 5 − 1 = 84.
    // The radius is then min(100.5 − 6, 84 − 10 − 3) = 71.
    const QPointF centre(dial.center().x(), dial.bottom() - captionHeight - HubRadius - 1.0);
    const qreal radius = std::min(dial.width() / 2.0 - 6.0, centre.y() - dial.top() - 3.0);
    // Below twice the hub radius nothing of the dial is drawn, not even the caption or the
    // readout.
    if (radius < HubRadius * 2.0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    paintScale(painter, centre, radius);

    painter.setPen(m_foreColor);
    painter.setFont(captionFont);
    painter.drawText(
        QRectF(dial.left(), dial.bottom() - captionHeight, dial.width(), captionHeight),
        Qt::AlignCenter, m_caption);

    painter.setFont(sizedFont(font(), ReadoutPixelSize, true));
    const QString readout = QString::number(m_value);
    // The 8 extra units give 4 units of padding on each side of the number.
    const qreal readoutWidth = QFontMetricsF(painter.font()).horizontalAdvance(readout) + 8.0;
    // The 13-unit-high box starts halfway between the hub and the arc.
    const QRectF readoutBox(
        centre.x() - readoutWidth / 2.0, centre.y() - radius * 0.5, readoutWidth, 13.0);
    // A share of 0.7 makes the box paler than the dial face, which uses 0.45.
    painter.setBrush(towardsWhite(m_backColor, 0.7));
    painter.setPen(QPen(m_foreColor, 0.8));
    painter.drawRoundedRect(readoutBox, 2.0, 2.0);
    painter.drawText(readoutBox, Qt::AlignCenter, readout);

    paintNeedle(painter, centre, radius);
}

void MhGauge::paintFrame(QPainter &painter) const
{
    // Any Style value other than 1 or 2 draws no frame.
    if (m_gaugeStyle != 1 && m_gaugeStyle != 2)
        return;
    const QColor light = towardsWhite(m_backColor, 0.75);
    const QColor dark = m_backColor.darker(170);
    // The half-unit inset centres the 1-unit lines on whole canvas units.
    const QRectF outer = QRectF(QPointF(0.0, 0.0), CanvasSize).adjusted(0.5, 0.5, -0.5, -0.5);
    drawBevel(painter, outer, light, dark);
    // A second bevel one unit inside the first doubles the raised edge.
    drawBevel(painter, outer.adjusted(1.0, 1.0, -1.0, -1.0), light, dark);
    if (m_gaugeStyle == 2)
        drawBevel(painter, dialRect().adjusted(-0.5, -0.5, 0.5, 0.5), dark, light);
}

void MhGauge::paintScale(QPainter &painter, const QPointF &centre, qreal radius) const
{
    const QRectF circle(centre - QPointF(radius, radius), QSizeF(radius, radius) * 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(towardsWhite(m_backColor, 0.45));
    // Qt measures these angles in sixteenths of a degree, so 0 to 180 × 16 covers the upper half
    // of the circle.
    painter.drawPie(circle, 0, 180 * 16);
    painter.setPen(QPen(m_foreColor, 1.5, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(circle, 0, 180 * 16);
    // An empty or reversed scale shows only the face and the arc, with no ticks or labels.
    if (m_max <= m_min)
        return;

    // The difference is taken in 64 bits, so Min INT_MIN with Max INT_MAX does not overflow.
    const ScaleSteps steps = scaleSteps(qint64(m_max) - m_min);
    // On a 0 to 100 scale this steps by 5, and the ticks at 0, 20 and so on up to 100 are the
    // labelled major ones.
    const qint64 tickStep = steps.minor > 0 ? steps.minor : steps.major;
    painter.setFont(sizedFont(font(), LabelPixelSize, false));
    for (qint64 tick = ceilToMultiple(m_min, tickStep); tick <= m_max; tick += tickStep) {
        const double fraction = needleFraction(int(tick), m_min, m_max);
        // A major tick is any multiple of the major step; negative ticks such as -20 also give a
        // remainder of 0.
        const bool major = tick % steps.major == 0;
        painter.setPen(QPen(m_foreColor, major ? 1.5 : 1.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(scalePoint(centre, radius, fraction),
            scalePoint(centre, radius - (major ? MajorTickLength : MinorTickLength), fraction));
        if (!major)
            continue;
        const QPointF labelCentre = scalePoint(centre, radius - LabelInset, fraction);
        // Each label is centred in a 60 by 12 box around its point.
        painter.drawText(QRectF(labelCentre - QPointF(30.0, 6.0), QSizeF(60.0, 12.0)),
            Qt::AlignCenter, QString::number(tick));
    }
}

void MhGauge::paintNeedle(QPainter &painter, const QPointF &centre, qreal radius) const
{
    // A needle tapering from NeedleWidth at the hub to a fine tip, with a short tail.
    const double fraction = needleFraction(m_value, m_min, m_max);
    const QPointF tip = scalePoint(centre, radius - 3.0, fraction);
    // A negative radius puts the tail on the far side of the hub, 8 units out.
    const QPointF tail = scalePoint(centre, -HubRadius - 3.0, fraction);
    // along is the unit vector toward the tip, and across is that vector turned a quarter turn.
    const QPointF along = (tip - centre) / (radius - 3.0);
    const QPointF across(-along.y(), along.x());
    // A NeedleWidth of zero or less still draws a 1-unit needle. The needle is halfWidth either
    // side at the tail and 0.5 either side at the tip.
    const qreal halfWidth = std::max(1, m_needleWidth) / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_foreColor);
    painter.drawPolygon(QPolygonF({tail + across * halfWidth, tip + across * 0.5,
        tip - across * 0.5, tail - across * halfWidth}));
    // The hub is drawn after the polygon, so it covers the needle's base, and a small back-colour
    // dot marks its middle.
    painter.drawEllipse(centre, HubRadius, HubRadius);
    painter.setBrush(m_backColor);
    painter.drawEllipse(centre, 1.5, 1.5);
}
