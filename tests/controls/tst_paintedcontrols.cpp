/*
 * Runs every painted control through three checks: it renders at odd sizes and at device pixel
 * ratios 1 and 2, a grab at its size hint comes out at that size with real drawing, and it exposes
 * the named properties forms set, each writable and with a notify signal. makeWidget builds a
 * control by name with values that give its painting content, and WidgetKinds lists the names the
 * data functions loop over.
 */
#include "controls/bargauge.h"
#include "controls/calendargrid.h"
#include "controls/glyphicons.h"
#include "controls/mhdice.h"
#include "controls/mhgauge.h"
#include "controls/piegauge.h"
#include "controls/spinbutton.h"

#include "controls/imagecolours.h"

#include <QMetaProperty>
#include <QTest>

#include <memory>

namespace {

// Any name not matched earlier gets a CalendarGrid showing a leap day, so an unknown name still
// yields a widget.
std::unique_ptr<QWidget> makeWidget(const QString &kind)
{
    if (kind == QLatin1String("MhDice")) {
        auto die = std::make_unique<MhDice>();
        die->setValue(5);
        return die;
    }
    if (kind == QLatin1String("MhGauge")) {
        auto gauge = std::make_unique<MhGauge>();
        gauge->setCaption(QStringLiteral("CPU speedometer"));
        gauge->setValue(3000);
        return gauge;
    }
    if (kind == QLatin1String("BarGauge")) {
        auto bar = std::make_unique<BarGauge>();
        bar->setForeColor(Qt::red);
        bar->setProgress(50);
        return bar;
    }
    if (kind == QLatin1String("PieGauge")) {
        auto pie = std::make_unique<PieGauge>();
        pie->setForeColor(Qt::red);
        pie->setBackColor(Qt::yellow);
        pie->setProgress(37);
        return pie;
    }
    if (kind == QLatin1String("SpinButton"))
        return std::make_unique<SpinButton>();
    auto grid = std::make_unique<CalendarGrid>();
    grid->setShownDate(QDate(2024, 2, 29));
    return grid;
}

// Spelling must match the names makeWidget compares; the property test lists its kinds by hand and
// leaves out SpinButton.
const QStringList WidgetKinds
    = {"MhDice", "MhGauge", "BarGauge", "PieGauge", "SpinButton", "CalendarGrid"};

} // namespace

class TestPaintedControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rendersAtEverySizeAndScale_data();
    void rendersAtEverySizeAndScale();
    void grabsAtItsNaturalSize_data();
    void grabsAtItsNaturalSize();
    void offersThePropertiesTheFormsSet_data();
    void offersThePropertiesTheFormsSet();
};

void TestPaintedControls::initTestCase()
{
    // Sets up the widget resources once, before any control is built.
    initWidgetResources();
}

void TestPaintedControls::rendersAtEverySizeAndScale_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");

    // An invalid QSize stands for the natural size: the test resizes to the size hint instead, and
    // only that case checks the drawing.
    const QList<std::pair<const char *, QSize>> sizes
        = {{"natural", QSize()}, {"empty", QSize(0, 0)}, {"one pixel", QSize(1, 1)},
            {"tiny", QSize(3, 2)}, {"flat", QSize(300, 4)}, {"tall", QSize(4, 300)}};
    for (const QString &kind : WidgetKinds) {
        for (const auto &[sizeName, size] : sizes) {
            for (const qreal scale : {1.0, 2.0}) {
                // Rows are named from kind, size and scale, such as "MhDice tiny 2x", giving 6
                // kinds times 6 sizes times 2 scales, 72 rows.
                QTest::addRow("%s %s %gx", qPrintable(kind), sizeName, scale)
                    << kind << size << scale;
            }
        }
    }
}

void TestPaintedControls::rendersAtEverySizeAndScale()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(qreal, scale);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    widget->resize(size.isValid() ? size : widget->sizeHint());
    // The image is sized in device pixels and kept at least 1x1, so an empty widget still gets a
    // valid image; a 3x2 widget at scale 2 renders into 6x4 pixels.
    const QSize pixels = (QSizeF(widget->size()) * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, render paints in logical coordinates scaled up, as on a high-density
    // screen.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image);
    // Small sizes only have to render without failing; at the natural size more than two colours
    // shows the widget drew more than a background.
    if (!size.isValid())
        QVERIFY2(colourCount(image) > 2, "the widget drew next to nothing");
}

void TestPaintedControls::grabsAtItsNaturalSize_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : WidgetKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPaintedControls::grabsAtItsNaturalSize()
{
    QFETCH(QString, kind);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    widget->resize(widget->sizeHint());
    const QPixmap picture = widget->grab();
    // deviceIndependentSize divides out the grab's device pixel ratio, so the check holds on
    // high-density screens too.
    QCOMPARE(picture.deviceIndependentSize().toSize(), widget->sizeHint());
    QVERIFY(colourCount(picture.toImage()) > 2);
}

void TestPaintedControls::offersThePropertiesTheFormsSet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("properties");

    QTest::newRow("die") << "MhDice"
                         << QStringList {"Value", "FillColor", "BackColor", "TopSideColor",
                                "RightSideColor", "LeftSideColor", "AutoSize"};
    QTest::newRow("needle gauge") << "MhGauge"
                                  << QStringList {"Caption", "Min", "Max", "Value", "NeedleWidth",
                                         "Style", "InnerTop", "InnerLeft", "InnerRight",
                                         "InnerBottom", "BackColor", "ForeColor", "AutoSize"};
    QTest::newRow("bar gauge") << "BarGauge" << QStringList {"ForeColor", "BackColor", "Progress"};
    QTest::newRow("pie gauge") << "PieGauge"
                               << QStringList {"ForeColor", "BackColor", "Color", "Progress"};
    QTest::newRow("calendar grid")
        << "CalendarGrid" << QStringList {"StartOfWeek", "Color", "FontColor"};
}

void TestPaintedControls::offersThePropertiesTheFormsSet()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, properties);

    const std::unique_ptr<QWidget> widget = makeWidget(kind);
    const QMetaObject *meta = widget->metaObject();
    for (const QString &name : properties) {
        const int index = meta->indexOfProperty(qPrintable(name));
        // indexOfProperty gives -1 for an unknown name, and an index below QWidget's count would
        // be a property inherited from QWidget, so the name must be declared by the control's own
        // class.
        QVERIFY2(index >= QWidget::staticMetaObject.propertyCount(), qPrintable(name));
        const QMetaProperty property = meta->property(index);
        QVERIFY2(property.isWritable() && property.hasNotifySignal(), qPrintable(name));
    }
}

QTEST_MAIN(TestPaintedControls)
#include "tst_paintedcontrols.moc"
