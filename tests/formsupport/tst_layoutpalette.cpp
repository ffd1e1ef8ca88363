/*
 * Tests two helpers of the layout palette with data-driven QTest rows, each _data slot declaring
 * columns that QFETCH in the matching slot reads by name. readableColorOn must return a colour
 * whose contrast ratio against the background is at least 4.5, the given colour itself when it
 * already reads, and a blue that stays blue when moved. layoutPalette must keep the window colour
 * it is given and choose the window text for the active and inactive groups from the desktop's
 * text.
 */
#include "formsupport/layoutpalette.h"

#include <QTest>

// Colours that must read on a background: kept when they do, moved just far enough when not.
// The window text of the layout's forms: the desktop's, whatever the window's colour.
class TestLayoutPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readableColorOn_data();
    void readableColorOn();
    void windowTextIsTheDesktops_data();
    void windowTextIsTheDesktops();
};

void TestLayoutPalette::readableColorOn_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("kept");

    // Links of dark desktop palettes on their own fields.
    QTest::newRow("darker scheme's link") << QColor(9, 134, 211) << QColor(61, 61, 61) << false;
    QTest::newRow("Adwaita-Dark's link") << QColor(53, 132, 228) << QColor(45, 45, 45) << false;
    QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << true;
    QTest::newRow("yellow on black") << QColor(Qt::yellow) << QColor(Qt::black) << true;
    QTest::newRow("light grey on white") << QColor(200, 200, 200) << QColor(Qt::white) << false;
    // A colour equal to its background has contrast ratio 1, so it can never be kept.
    QTest::newRow("the background itself")
        << QColor(128, 128, 128) << QColor(128, 128, 128) << false;
}

void TestLayoutPalette::readableColorOn()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor readable = ::readableColorOn(color, background);
    // On failure the message shows the ratio actually reached.
    QVERIFY2(contrastRatio(readable, background) >= 4.5,
        qPrintable(QString::number(contrastRatio(readable, background))));
    // QColor equality compares both the colour spec and the values, so a moved colour fails this
    // for rows marked kept.
    QCOMPARE(readable == color, kept);
    // A blue stays a blue: more blue than red.
    if (color.blue() > color.red() + 100)
        QVERIFY(readable.blue() > readable.red());
}

void TestLayoutPalette::windowTextIsTheDesktops_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("desktopText");
    QTest::addColumn<QColor>("windowText");

    const QColor silver(192, 192, 192), navy(0, 0, 128), black(Qt::black), white(Qt::white);
    const QColor darkGrey(35, 38, 41);
    // Across these rows the desktop's text is kept when it is black or dark grey, and black is
    // expected for light or mid-grey text, whatever the window colour.
    QTest::newRow("default desktop, silver") << silver << black << black;
    QTest::newRow("default desktop, navy") << navy << black << black;
    QTest::newRow("default desktop, black") << black << black << black;
    QTest::newRow("default desktop, maroon") << QColor(128, 0, 0) << black << black;
    QTest::newRow("default desktop, dark grey") << QColor(64, 64, 64) << black << black;
    QTest::newRow("dark grey text, silver") << silver << darkGrey << darkGrey;
    QTest::newRow("dark grey text, navy") << navy << darkGrey << darkGrey;
    // Text the layout's silver would hide.
    QTest::newRow("dark desktop, silver") << silver << QColor(220, 220, 220) << black;
    QTest::newRow("dark desktop, navy") << navy << QColor(220, 220, 220) << black;
    QTest::newRow("high contrast, black") << black << white << black;
    QTest::newRow("mid grey text, silver") << silver << QColor(110, 110, 110) << black;
}

void TestLayoutPalette::windowTextIsTheDesktops()
{
    QFETCH(QColor, window);
    QFETCH(QColor, desktopText);
    QFETCH(QColor, windowText);
    const QPalette palette = layoutPalette(window, desktopText);
    QCOMPARE(palette.color(QPalette::Window), window);
    // Only the Active and Inactive groups are compared; the Disabled group's window text is not
    // checked.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        QCOMPARE(palette.color(group, QPalette::WindowText), windowText);
}

// Only a QCoreApplication is created, since these tests build colours and palettes but show no
// widget.
QTEST_GUILESS_MAIN(TestLayoutPalette)
#include "tst_layoutpalette.moc"
