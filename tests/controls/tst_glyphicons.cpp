#include "controls/glyphicons.h"
#include "controls/imagecolours.h"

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
};

void TestGlyphIcons::initTestCase()
{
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
    QVERIFY(!icon.isNull());
    for (const qreal scale : {1.0, 2.0}) {
        const QImage normal = icon.pixmap(QSize(16, 16), scale).toImage();
        QCOMPARE(normal.size(), QSize(16, 16) * scale);
        QVERIFY2(colourCount(normal) > 1, "the image is blank");
        const QImage disabled = icon.pixmap(QSize(16, 16), scale, QIcon::Disabled).toImage();
        QVERIFY(disabled != normal);
    }
}

QTEST_MAIN(TestGlyphIcons)
#include "tst_glyphicons.moc"
