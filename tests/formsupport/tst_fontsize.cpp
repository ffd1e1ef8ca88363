/*
 * Tests applyFontSize, which puts a size value on a QFont, and fontSizeOf, which reads one back.
 * Positive values are points and negative ones are pixel heights, while 0 and -1 leave the font as
 * it was. Qt reports -1 for whichever of point size and pixel size is not in use, and the expected
 * columns rely on that.
 */
#include "formsupport/fontsize.h"

#include <QFont>
#include <QTest>

class TestFontSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appliedSizes_data();
    void appliedSizes();
    void sizeOfAFont_data();
    void sizeOfAFont();
};

void TestFontSize::appliedSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    // The font starts at 13 pixels, the window's size.
    QTest::newRow("points") << 12 << 12 << -1;
    QTest::newRow("one point") << 1 << 1 << -1;
    QTest::newRow("a large size") << 4464 << 4464 << -1;
    // -13 asks for 13-pixel characters, so the point size reads -1.
    QTest::newRow("13-pixel characters") << -13 << -1 << 13;
    QTest::newRow("two-pixel characters") << -2 << -1 << 2;
    QTest::newRow("zero keeps the size") << 0 << -1 << 13;
    QTest::newRow("minus one keeps the size") << -1 << -1 << 13;
}

void TestFontSize::appliedSizes()
{
    QFETCH(int, size);
    QFETCH(int, points);
    QFETCH(int, pixels);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    applyFontSize(font, size);
    QCOMPARE(font.pointSize(), points);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.family(), QStringLiteral("Arial"));
}

void TestFontSize::sizeOfAFont_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("size");
    QTest::newRow("in points") << 14 << 0 << 14;
    // Pixels become points as three quarters rounded: 13 × 0.75 = 9.75 gives 10, 16 gives 12, and
    // 0.75 for one pixel rounds up to 1 rather than 0.
    QTest::newRow("13 pixels") << 0 << 13 << 10;
    QTest::newRow("16 pixels") << 0 << 16 << 12;
    QTest::newRow("one pixel") << 0 << 1 << 1;
}

void TestFontSize::sizeOfAFont()
{
    QFETCH(int, points);
    QFETCH(int, pixels);
    QFETCH(int, size);
    QFont font(QStringLiteral("Arial"));
    // Setting one kind of size makes Qt report the other as -1, so only the one set counts.
    if (points > 0)
        font.setPointSize(points);
    else
        font.setPixelSize(pixels);
    QCOMPARE(fontSizeOf(font), size);
}

QTEST_MAIN(TestFontSize)
#include "tst_fontsize.moc"
