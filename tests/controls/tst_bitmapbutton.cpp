#include "controls/bitmapbutton.h"
#include "controls/imagecolumns.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// How far right of where it is drawn the caption's first ink lies.
int inkOffsetOf(const QString &caption, const QFont &font)
{
    constexpr int Start = 10;
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QRect(Start, 0, 190, 40), Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.end();
    return firstOpaqueColumn(image) - Start;
}

} // namespace

// Glyph and caption where Margin and Spacing put them, found in the rendered button.
class TestBitmapButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAcrossTheWidth_data();
    void layoutAcrossTheWidth();
    void glyphAndCaptionPlaces_data();
    void glyphAndCaptionPlaces();
    void propertiesSignalTheirChanges();
};

void TestBitmapButton::layoutAcrossTheWidth_data()
{
    QTest::addColumn<int>("glyphWidth");
    QTest::addColumn<int>("captionWidth");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("glyphLeft");
    QTest::addColumn<int>("gap");
    // A button 77 pixels wide. Spacing -1 centres the caption in the 59 pixels right of the
    // glyph: 21 free pixels on each side of a 17-pixel caption.
    QTest::newRow("margin 2, caption centred after the glyph") << 16 << 17 << 2 << -1 << 2 << 21;
    QTest::newRow("margin 2, wider caption centred") << 16 << 40 << 2 << -1 << 2 << 9;
    QTest::newRow("caption wider than the room") << 16 << 70 << 2 << -1 << 2 << -5;
    QTest::newRow("margin 2, spacing 4") << 16 << 17 << 2 << 4 << 2 << 4;
    QTest::newRow("flush left") << 16 << 17 << 0 << 0 << 0 << 0;
    QTest::newRow("spacing -2 overlaps") << 16 << 17 << 2 << -2 << 2 << -2;
    QTest::newRow("both centred, spacing 4") << 16 << 17 << -1 << 4 << 20 << 4;
    QTest::newRow("both centred, the odd pixel left of them") << 16 << 18 << -1 << 4 << 20 << 4;
    QTest::newRow("room spread evenly") << 16 << 17 << -1 << -1 << 14 << 14;
    QTest::newRow("no caption, no spacing") << 16 << 0 << 2 << -1 << 2 << 0;
    QTest::newRow("no glyph, caption centred") << 0 << 17 << -1 << -1 << 30 << 0;
}

void TestBitmapButton::layoutAcrossTheWidth()
{
    QFETCH(int, glyphWidth);
    QFETCH(int, captionWidth);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(int, glyphLeft);
    QFETCH(int, gap);
    const BitmapButtonLayout layout
        = bitmapButtonLayout(77, glyphWidth, captionWidth, margin, spacing);
    QCOMPARE(layout.glyphLeft, glyphLeft);
    QCOMPARE(layout.gap, gap);
}

void TestBitmapButton::glyphAndCaptionPlaces_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::newRow("OK, margin 2, caption centred after the glyph") << "OK" << 2 << -1;
    QTest::newRow("Cancel, margin 2, caption centred after the glyph") << "Cancel" << 2 << -1;
    QTest::newRow("margin 6, spacing 4") << "OK" << 6 << 4;
    QTest::newRow("flush left") << "Cancel" << 0 << 0;
    QTest::newRow("centred") << "OK" << -1 << 4;
}

void TestBitmapButton::glyphAndCaptionPlaces()
{
    QFETCH(QString, caption);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    BitmapButton button;
    button.resize(77, 27);
    button.setMargin(margin);
    button.setSpacing(spacing);
    // A glyph of one colour that nothing else on the button has.
    QPixmap solid(button.iconSize());
    solid.fill(Qt::magenta);
    button.setIcon(QIcon(solid));
    const QImage glyphOnly = button.grab().toImage();
    button.setText(caption);
    const QImage both = button.grab().toImage();

    // The places the layout's arithmetic (layoutAcrossTheWidth) gives for the caption's width in
    // whatever font this machine gives the button.
    const int glyphWidth = button.iconSize().width();
    const int captionWidth = button.fontMetrics().horizontalAdvance(caption);
    const auto [left, gap]
        = bitmapButtonLayout(button.width(), glyphWidth, captionWidth, margin, spacing);
    QCOMPARE(firstColumnOf(both, QColor(Qt::magenta).rgb()), left);
    // A centred glyph moves when the caption comes: the image without it cannot tell the ink.
    if (margin < 0)
        return;
    // The caption's ink where the gap puts it after the glyph, to within a pixel of smoothing.
    const int captionInk = left + glyphWidth + gap + inkOffsetOf(caption, button.font());
    const int foundInk = firstDifferingColumn(both, glyphOnly);
    QVERIFY2(std::abs(foundInk - captionInk) <= 1,
        qPrintable(QStringLiteral("caption ink at %1, expected %2").arg(foundInk).arg(captionInk)));
}

void TestBitmapButton::propertiesSignalTheirChanges()
{
    BitmapButton button;
    QSignalSpy margins(&button, &BitmapButton::marginChanged);
    QSignalSpy spacings(&button, &BitmapButton::spacingChanged);
    QVERIFY(button.setProperty("Margin", 2));
    QVERIFY(button.setProperty("Spacing", -1));
    button.setMargin(2);
    button.setSpacing(-1);
    QCOMPARE(button.margin(), 2);
    QCOMPARE(button.spacing(), -1);
    QCOMPARE(margins.count(), 1);
    QCOMPARE(spacings.count(), 1);
    QCOMPARE(margins.front().front().toInt(), 2);
    QCOMPARE(spacings.front().front().toInt(), -1);
}

QTEST_MAIN(TestBitmapButton)
#include "tst_bitmapbutton.moc"
