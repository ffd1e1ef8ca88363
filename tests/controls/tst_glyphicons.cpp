#include "controls/glyphicons.h"
#include "controls/imagecolours.h"
#include "fakes/noimageplugins.h"

#include <QIcon>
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
};

void TestGlyphIcons::initTestCase()
{
    // The glyphs are drawn by Kestra itself, not by plugins a distribution may leave out.
    QVERIFY(withoutImagePlugins());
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
    for (const qreal scale : {1.0, 2.0}) {
        const QImage normal = icon.pixmap(QSize(16, 16), scale).toImage();
        QCOMPARE(normal.size(), QSize(16, 16) * scale);
        QVERIFY2(colourCount(normal) > 1, "the image is blank");
        const QImage disabled = icon.pixmap(QSize(16, 16), scale, QIcon::Disabled).toImage();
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
    QCOMPARE(glyphIcon(sameGlyph).cacheKey(), first.cacheKey());
    QVERIFY(glyphIcon(QStringLiteral("spindown")).cacheKey() != first.cacheKey());
}

QTEST_MAIN(TestGlyphIcons)
#include "tst_glyphicons.moc"
