/*
 * Checks where a BitmapButton draws its glyph and caption for given Margin and Spacing values, and
 * that both properties signal a change only once. Positions are found by rendering: the button is
 * grabbed once with only a solid magenta glyph and once with its caption too. The first magenta
 * column gives the glyph's left edge, and the first column where the two grabs differ gives the
 * caption's ink.
 */
#include "imagecolumns.h"

#include "timeset/bitmapbutton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// How far right of where it is drawn the caption's first ink lies.
int inkOffsetOf(const QString &caption, const QFont &font)
{
    // Drawing from column 10 rather than 0 keeps ink that starts left of the drawing origin inside
    // the image, so a negative bearing comes back as, say, -1 instead of being clipped.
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
    void glyphAndCaptionPlaces_data();
    void glyphAndCaptionPlaces();
    void propertiesSignalTheirChanges();
};

void TestBitmapButton::glyphAndCaptionPlaces_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    // Spacing -1 lets the caption start one pixel before the glyph's right edge.
    QTest::newRow("OK, margin 2, one pixel overlap") << "OK" << 2 << -1;
    QTest::newRow("Cancel, margin 2, one pixel overlap") << "Cancel" << 2 << -1;
    QTest::newRow("margin 6, spacing 4") << "OK" << 6 << 4;
    QTest::newRow("flush left") << "Cancel" << 0 << 0;
    // A negative margin means centred, and for it only the glyph's place is checked.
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
    // Grabbed before the caption is set, so the only difference between this image and the next is
    // the caption's ink.
    const QImage glyphOnly = button.grab().toImage();
    button.setText(caption);
    const QImage both = button.grab().toImage();

    const int glyphWidth = button.iconSize().width();
    int left = margin;
    if (margin < 0) {
        const int captionWidth = button.fontMetrics().horizontalAdvance(caption);
        // Glyph, spacing and caption advance are centred together in the 77-pixel width: were the
        // glyph 16 and the caption 20 wide with spacing 4, left would be (77 - 40) / 2 = 18.
        left = (button.width() - (glyphWidth + spacing + captionWidth)) / 2;
    }
    QCOMPARE(firstColumnOf(both, QColor(Qt::magenta).rgb()), left);
    if (margin < 0)
        return;
    // The caption's ink where Spacing puts it after the glyph, to within a pixel of smoothing.
    const int captionInk = left + glyphWidth + spacing + inkOffsetOf(caption, button.font());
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
    // Setting the same values again must not signal, so each spy holds just the one emission from
    // setProperty.
    button.setMargin(2);
    button.setSpacing(-1);
    QCOMPARE(button.margin(), 2);
    QCOMPARE(button.spacing(), -1);
    QCOMPARE(margins.count(), 1);
    QCOMPARE(spacings.count(), 1);
    // front().front() is the first argument of the first signal caught, the new value.
    QCOMPARE(margins.front().front().toInt(), 2);
    QCOMPARE(spacings.front().front().toInt(), -1);
}

QTEST_MAIN(TestBitmapButton)
#include "tst_bitmapbutton.moc"
