/*
 * Tests ColorCode, which turns an integer code into a colour. Non-negative codes hold red in the
 * lowest byte, green in the next and blue in the third. Negative codes pick a system colour from a
 * palette group and role. Each data function feeds rows to its test, which resolves the code
 * against distinctPalette(), so a wrong role or group gives a wrong colour. Later tests cover
 * conversion back from QColor, named system colours and the application palette as the default.
 */
#include "formsupport/colorcode.h"

#include <QGuiApplication>
#include <QTest>

#include <limits>

namespace {

// A palette whose every colour is different, so each role can be told apart.
QPalette distinctPalette()
{
    // shade keeps counting across all three groups, so each group and role gets its own colour
    // while shade stays within 0 to 255. The first Active role, for example, gets (1, 254, 128).
    QPalette palette;
    int shade = 1;
    for (const QPalette::ColorGroup group :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++shade)
            palette.setColor(group, QPalette::ColorRole(role), QColor(shade, 255 - shade, 128));
    return palette;
}

} // namespace

class TestColorCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void explicitColors_data();
    void explicitColors();
    void systemColors_data();
    void systemColors();
    void fromColor_data();
    void fromColor();
    void systemCodes();
    void applicationPalette();
};

void TestColorCode::explicitColors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QColor>("color");

    QTest::newRow("silver") << 12632256 << QColor(192, 192, 192);
    QTest::newRow("yellow") << 65535 << QColor(255, 255, 0);
    QTest::newRow("red in the lowest byte") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("blue in the third byte") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("maroon") << 128 << QColor(128, 0, 0);
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    // The top byte 0x02 is dropped, and 0x56 in the lowest byte becomes red.
    QTest::newRow("upper byte not a colour") << 0x02123456 << QColor(0x56, 0x34, 0x12);
    // 0x7FFFFFFF has 0xFF in all three low bytes, so it is white.
    QTest::newRow("largest code") << std::numeric_limits<int>::max() << QColor(255, 255, 255);
}

void TestColorCode::explicitColors()
{
    QFETCH(int, code);
    QFETCH(QColor, color);
    const ColorCode colorCode(code);
    QVERIFY(!colorCode.isSystemColor());
    // Any code that is not a system colour has index -1.
    QCOMPARE(colorCode.systemIndex(), -1);
    QCOMPARE(colorCode.toColor(distinctPalette()), color);
}

void TestColorCode::systemColors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");

    // Marks rows whose index has no colour; the test then expects black instead of a palette
    // entry.
    const int black = -1;
    QTest::newRow("scroll bar") << -1 << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("window") << -6 << int(QPalette::Active) << int(QPalette::Base);
    QTest::newRow("window text") << -9 << int(QPalette::Active) << int(QPalette::Text);
    QTest::newRow("menu text") << -8 << int(QPalette::Active) << int(QPalette::WindowText);
    // Taken from the Inactive group, as grey text below is taken from the Disabled one; every
    // other row reads Active.
    QTest::newRow("inactive caption") << -4 << int(QPalette::Inactive) << int(QPalette::Highlight);
    QTest::newRow("highlight") << -14 << int(QPalette::Active) << int(QPalette::Highlight);
    QTest::newRow("highlight text")
        << -15 << int(QPalette::Active) << int(QPalette::HighlightedText);
    QTest::newRow("button face") << -16 << int(QPalette::Active) << int(QPalette::Button);
    QTest::newRow("button shadow") << -17 << int(QPalette::Active) << int(QPalette::Dark);
    QTest::newRow("grey text") << -18 << int(QPalette::Disabled) << int(QPalette::Text);
    QTest::newRow("button text") << -19 << int(QPalette::Active) << int(QPalette::ButtonText);
    QTest::newRow("button highlight") << -21 << int(QPalette::Active) << int(QPalette::Light);
    QTest::newRow("info background") << -25 << int(QPalette::Active) << int(QPalette::ToolTipBase);
    QTest::newRow("menu bar, the last index")
        << -31 << int(QPalette::Active) << int(QPalette::Window);
    // -26 lies inside the table but has no colour, and -32 is past the last index, -31. Both come
    // out black.
    QTest::newRow("index without a colour") << -26 << black << black;
    QTest::newRow("index past the table") << -32 << black << black;
    QTest::newRow("smallest code") << std::numeric_limits<int>::min() << black << black;
}

void TestColorCode::systemColors()
{
    QFETCH(int, code);
    QFETCH(int, group);
    QFETCH(int, role);
    const QPalette palette = distinctPalette();
    // A negative group is the black marker from the data rows.
    const QColor expected = group < 0
        ? QColor(Qt::black)
        : palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
    const ColorCode colorCode(code);
    QVERIFY(colorCode.isSystemColor());
    QCOMPARE(colorCode.toColor(palette), expected);
}

void TestColorCode::fromColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("code");

    QTest::newRow("silver") << QColor(192, 192, 192) << 12632256;
    QTest::newRow("yellow") << QColor(Qt::yellow) << 65535;
    QTest::newRow("navy") << QColor(0, 0, 128) << 0x800000;
    QTest::newRow("white") << QColor(Qt::white) << 0xFFFFFF;
    // Alpha is dropped: red 1 goes in the lowest byte, giving 0x030201.
    QTest::newRow("alpha not kept") << QColor(1, 2, 3, 4) << 0x030201;
    // Converted from HSV first: hue 0 at full saturation and value is pure red, 0x0000FF.
    QTest::newRow("HSV colour") << QColor::fromHsv(0, 255, 255) << 0x0000FF;
    QTest::newRow("invalid colour") << QColor() << 0;
}

void TestColorCode::fromColor()
{
    QFETCH(QColor, color);
    QFETCH(int, code);
    const ColorCode colorCode = ColorCode::fromColor(color);
    QCOMPARE(colorCode.code(), code);
    // The round trip is checked for valid colours only. An empty QPalette is enough, because
    // explicit codes do not read it.
    if (color.isValid())
        QCOMPARE(colorCode.toColor(QPalette()).rgb(), color.rgb());
}

void TestColorCode::systemCodes()
{
    QCOMPARE(ColorCode::system(SystemColor::Window).code(), -6);
    QCOMPARE(ColorCode::system(SystemColor::WindowText).code(), -9);
    QCOMPARE(ColorCode::system(SystemColor::ButtonFace).code(), -16);
    // The index is -code - 1, so -6 gives 5. For the smallest int the test expects INT_MAX, the
    // value that subtraction has without overflow.
    QCOMPARE(ColorCode(-6).systemIndex(), 5);
    QCOMPARE(
        ColorCode(std::numeric_limits<int>::min()).systemIndex(), std::numeric_limits<int>::max());
    // fromRgb packs the same way as an explicit code: 192, 192, 192 gives 12632256.
    QCOMPARE(ColorCode::fromRgb(192, 192, 192), ColorCode(12632256));
}

void TestColorCode::applicationPalette()
{
    // Sets the application palette, so the toColor overload without a palette can be seen to read
    // it. -6 is the window colour, Active Base.
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Base, QColor(10, 20, 30));
    QGuiApplication::setPalette(palette);
    QCOMPARE(ColorCode(-6).toColor(), QColor(10, 20, 30));
}

// QTEST_MAIN creates the application object whose palette applicationPalette changes.
QTEST_MAIN(TestColorCode)
#include "tst_colorcode.moc"
