/*
 * Renders an EtchedGroupBox 201 by 33 pixels and checks its frame. A dark rectangle runs along the
 * top and left edges, and a light one sits one pixel further right and down and ends on the last
 * column and row. The window colour fills the inside. The shades are read back from the box's
 * palette, so the teal row shows that the frame follows the palette rather than fixed colours.
 */
#include "controls/etchedgroupbox.h"

#include <QTest>

class TestEtchedGroupBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsAnEtchedRectangleInTheWindowsShades_data();
    void drawsAnEtchedRectangleInTheWindowsShades();
};

void TestEtchedGroupBox::drawsAnEtchedRectangleInTheWindowsShades_data()
{
    QTest::addColumn<QColor>("window");
    QTest::newRow("silver") << QColor(192, 192, 192);
    // After the user has chosen another window colour.
    QTest::newRow("teal") << QColor(0, 128, 128);
}

void TestEtchedGroupBox::drawsAnEtchedRectangleInTheWindowsShades()
{
    QFETCH(QColor, window);
    EtchedGroupBox box;
    box.resize(201, 33);
    // A QPalette built from one colour derives its Dark and Light shades from that colour.
    box.setPalette(QPalette(window));
    const QPalette palette = box.palette();
    const QImage image = box.grab().toImage();

    // The dark line, and inside it the light one that makes it look cut into the window.
    QCOMPARE(image.pixelColor(0, 0), palette.color(QPalette::Dark));
    QCOMPARE(image.pixelColor(100, 0), palette.color(QPalette::Dark));
    QCOMPARE(image.pixelColor(1, 1), palette.color(QPalette::Light));
    QCOMPARE(image.pixelColor(100, 1), palette.color(QPalette::Light));
    // Column 200 and row 32 are the last ones, so the light rectangle reaches the right and bottom
    // edges while the dark one stops a pixel short, at column 199.
    QCOMPARE(image.pixelColor(200, 16), palette.color(QPalette::Light));
    QCOMPARE(image.pixelColor(100, 32), palette.color(QPalette::Light));
    QCOMPARE(image.pixelColor(199, 16), palette.color(QPalette::Dark));
    QCOMPARE(image.pixelColor(100, 16), window);
}

QTEST_MAIN(TestEtchedGroupBox)
#include "tst_etchedgroupbox.moc"
