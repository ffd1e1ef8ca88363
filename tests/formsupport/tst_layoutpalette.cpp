#include "formsupport/layoutpalette.h"

#include <QTest>

// Colours that must read on a background: kept when they do, moved just far enough when not.
class TestLayoutPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readableColorOn_data();
    void readableColorOn();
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
    QTest::newRow("the background itself")
        << QColor(128, 128, 128) << QColor(128, 128, 128) << false;
}

void TestLayoutPalette::readableColorOn()
{
    QFETCH(QColor, color);
    QFETCH(QColor, background);
    QFETCH(bool, kept);
    const QColor readable = ::readableColorOn(color, background);
    QVERIFY2(contrastRatio(readable, background) >= 4.5,
        qPrintable(QString::number(contrastRatio(readable, background))));
    QCOMPARE(readable == color, kept);
    // A blue stays a blue: more blue than red.
    if (color.blue() > color.red() + 100)
        QVERIFY(readable.blue() > readable.red());
}

QTEST_GUILESS_MAIN(TestLayoutPalette)
#include "tst_layoutpalette.moc"
