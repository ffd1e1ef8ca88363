#include "controls/glyphicons.h"
#include "requiredtools.h"

#include <QDir>
#include <QIcon>
#include <QTest>

// Kestra draws its glyphs with an SVG icon engine of its own, linked in, because the toolkit's
// engine is a plugin that not every release installs with Qt SVG. Where the toolkit's engine is
// installed, the two draw the same images.
class TestSvgIconEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawsWhatTheToolkitDraws_data();
    void drawsWhatTheToolkitDraws();
};

void TestSvgIconEngine::initTestCase()
{
    initWidgetResources();
    // A QIcon made from an SVG file draws through the toolkit's engine, or not at all. Debian 12
    // ships the engine in libqt6svg6, which the build needs anyway.
    if (QIcon(QStringLiteral(":/icons/help.svg")).isNull())
        RequiredTools::skipFor("the toolkit's SVG icon engine", "qt6-svg-plugins");
}

void TestSvgIconEngine::drawsWhatTheToolkitDraws_data()
{
    QTest::addColumn<QString>("fileName");
    const QStringList fileNames = QDir(QStringLiteral(":/icons")).entryList(QDir::Files);
    QVERIFY(!fileNames.isEmpty());
    for (const QString &fileName : fileNames)
        QTest::newRow(qPrintable(fileName)) << fileName;
}

void TestSvgIconEngine::drawsWhatTheToolkitDraws()
{
    QFETCH(QString, fileName);

    const QIcon kestras = glyphIcon(fileName);
    const QIcon toolkits(QStringLiteral(":/icons/") + fileName);
    // 8 and 16 pixels at the normal density are the images drawn when the program was built.
    for (const int side : {8, 16, 24}) {
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                const QSize size(side, side);
                const QImage drawn = kestras.pixmap(size, scale, mode).toImage();
                const QImage expected = toolkits.pixmap(size, scale, mode).toImage();
                const QString where
                    = QString::asprintf("%d px at %g in mode %d", side, scale, int(mode));
                QVERIFY2(drawn == expected, qPrintable(where));
            }
        }
    }
}

QTEST_MAIN(TestSvgIconEngine)
#include "tst_svgiconengine.moc"
