/*
 * Tests glyphIcon, which returns the QIcon for a named glyph with or without its .svg ending, and
 * the images drawn from the same SVG resources at build time, reached through prerenderedGlyph.
 * The icons must render non-blank at 16 pixels and at twice the density, and must look different
 * when disabled. The same glyph must come back as the same icon. Every file in :/icons must have
 * an 8 and a 16 pixel prerendered image equal to svgImage of its drawing. An SvgIconEngine must
 * serve those sizes even when its SVG path does not exist.
 */
#include "controls/glyphicons.h"
#include "controls/imagecolours.h"
#include "controls/prerenderedglyphs.h"
#include "controls/svgiconengine.h"
#include "controls/svgimage.h"
#include "fakes/noimageplugins.h"

#include <QDir>
#include <QIcon>
#include <QSvgRenderer>
#include <QTest>

namespace {

const QStringList GlyphNames = {"shrinkwidth", "increasewidth", "decreaseheight", "increaseheight",
    "startdayofweek", "pieslicecolor", "help", "backgroundcolor", "calendarfont", "spinup",
    "spindown", "ok", "cancel"};

} // namespace

class TestGlyphIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void glyphImagesLoad_data();
    void glyphImagesLoad();
    void eachGlyphIsMadeOnce_data();
    void eachGlyphIsMadeOnce();
    void prerenderedGlyphsAreTheirDrawings_data();
    void prerenderedGlyphsAreTheirDrawings();
    void prerenderedSizesNeedNoSvgFile_data();
    void prerenderedSizesNeedNoSvgFile();
};

void TestGlyphIcons::initTestCase()
{
    // The glyphs are drawn by Kestra itself, not by plugins a distribution may leave out.
    QVERIFY(withoutImagePlugins());
    // Resources are set up only after the plugin check succeeds, so every glyph below loads with
    // no image plugins available.
    initWidgetResources();
}

void TestGlyphIcons::glyphImagesLoad_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : GlyphNames)
        QTest::newRow(qPrintable(name)) << name;
    QTest::newRow("with its file ending") << QStringLiteral("help.svg");
}

void TestGlyphIcons::glyphImagesLoad()
{
    QFETCH(QString, name);

    const QIcon icon = glyphIcon(name);
    QVERIFY2(!icon.isNull(), "the glyph's image is missing");
    // At scale 2 the pixmap is 32 by 32 device pixels; more than one colour rules out a blank
    // image.
    for (const qreal scale : {1.0, 2.0}) {
        const QImage normal = icon.pixmap(QSize(16, 16), scale).toImage();
        QCOMPARE(normal.size(), QSize(16, 16) * scale);
        QVERIFY2(colourCount(normal) > 1, "the image is blank");
        const QImage disabled = icon.pixmap(QSize(16, 16), scale, QIcon::Disabled).toImage();
        // A disabled icon must differ from the normal one at the same size and scale.
        QVERIFY(disabled != normal);
    }
}

void TestGlyphIcons::eachGlyphIsMadeOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sameGlyph");
    QTest::newRow("spin arrow") << QStringLiteral("spinup") << QStringLiteral("spinup");
    QTest::newRow("with and without its file ending")
        << QStringLiteral("help") << QStringLiteral("help.svg");
}

void TestGlyphIcons::eachGlyphIsMadeOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, sameGlyph);

    // A new icon at every painting would render and cache its images anew each time.
    const QIcon first = glyphIcon(name);
    // Equal cache keys mean the same icon data came back, not a freshly made icon.
    QCOMPARE(glyphIcon(sameGlyph).cacheKey(), first.cacheKey());
    // A different glyph must not share that icon.
    QVERIFY(glyphIcon(QStringLiteral("spindown")).cacheKey() != first.cacheKey());
}

void TestGlyphIcons::prerenderedGlyphsAreTheirDrawings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // Every glyph of the resources, so that a new one is drawn at build time too.
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    QVERIFY(files.contains(QStringLiteral("help.svg")));
    for (const QString &file : files) {
        for (const int size : {8, 16})
            QTest::addRow("%s at %d", qPrintable(file), size) << file << size;
    }
}

void TestGlyphIcons::prerenderedGlyphsAreTheirDrawings()
{
    QFETCH(QString, name);
    QFETCH(int, size);

    const QImage prerendered = prerenderedGlyph(name, QSize(size, size));
    QVERIFY2(!prerendered.isNull(), "the glyph was not drawn when the program was built");
    QSvgRenderer drawing(QStringLiteral(":/icons/") + name);
    // The build-time image must match, pixel for pixel, what svgImage renders from the SVG at run
    // time.
    QCOMPARE(prerendered, svgImage(drawing, QSize(size, size)));
}

void TestGlyphIcons::prerenderedSizesNeedNoSvgFile_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("glyph button") << 16 << true;
    QTest::newRow("spin arrow") << 8 << true;
    QTest::newRow("glyph button at twice the density") << 32 << false;
}

void TestGlyphIcons::prerenderedSizesNeedNoSvgFile()
{
    QFETCH(int, pixels);
    QFETCH(bool, drawn);

    // The help glyph's name in a folder that holds no such file: only the images drawn at
    // build time can show it.
    SvgIconEngine engine(QStringLiteral(":/nowhere/help.svg"));
    // The engine is not null even though its file cannot be found.
    QVERIFY(!engine.isNull());
    const QImage image = engine.pixmap(QSize(pixels, pixels), QIcon::Normal, QIcon::Off).toImage();
    QCOMPARE(image.size(), QSize(pixels, pixels));
    // At 8 and 16 pixels the engine hands back the prerendered help image. At 32 there is none, so
    // the result is a single colour.
    if (drawn)
        QCOMPARE(image, prerenderedGlyph(u"help.svg", QSize(pixels, pixels)));
    else
        QCOMPARE(colourCount(image), 1);
}

QTEST_MAIN(TestGlyphIcons)
#include "tst_glyphicons.moc"
