/*
 * Tests StablePaletteStyle, a style that sends painting to its base style with palettes of equal
 * colours replaced by one shared palette object, and StablePalettes, the bounded store of those
 * shared palettes. RecordingStyle, a Fusion proxy used as the base, notes the cache key and
 * current colour group of every palette its drawPrimitive receives, so two equal keys show that
 * one object reached it. The tests check that equal colours share an object and different ones do
 * not, that the caller's option keeps its own palette and colour group, that the least recently
 * used palette is dropped once Capacity is reached, and that the output is pixel for pixel that of
 * plain Fusion.
 */
#include "formsupport/stablepalettestyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// The base style under test: notes the palette object each painting is handed.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // Copies of a QPalette share its cache key until one is changed, so the key tells whether
        // two paintings saw the same palette object.
        paletteKeys.append(option->palette.cacheKey());
        groups.append(option->palette.currentColorGroup());
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Mutable because drawPrimitive is const and still has to append.
    mutable QList<qint64> paletteKeys;
    mutable QList<QPalette::ColorGroup> groups;
};

QPalette windowPalette(const QColor &window)
{
    QPalette palette = QApplication::palette();
    // setColor detaches the copy from the application palette, so every call returns a palette
    // with a new cache key even for the same colour; this is what the stable style must undo.
    palette.setColor(QPalette::Window, window);
    return palette;
}

} // namespace

class TestStablePaletteStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equalColoursPaintThroughOnePalette_data();
    void equalColoursPaintThroughOnePalette();
    void optionKeepsItsOwnPalette();
    void forgetsTheLeastRecentlyPainted();
    void paintsAsTheStyleItStandsFor();
};

void TestStablePaletteStyle::equalColoursPaintThroughOnePalette_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<bool>("samePalette");

    // Each change of the window colour gives every widget a new palette object of its own.
    QTest::newRow("same colour, new object") << QColor(Qt::cyan) << QColor(Qt::cyan) << true;
    QTest::newRow("another colour") << QColor(Qt::cyan) << QColor(Qt::red) << false;
    QTest::newRow("back to grey") << QColor(192, 192, 192) << QColor(192, 192, 192) << true;
}

void TestStablePaletteStyle::equalColoursPaintThroughOnePalette()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(bool, samePalette);

    auto *recording = new RecordingStyle;
    const StablePaletteStyle style(recording);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionButton option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    // One painting per colour, each with a freshly built palette.
    for (const QColor &color : {first, second}) {
        option.palette = windowPalette(color);
        style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    }

    // Exactly two recordings are needed for the pairwise comparison below to stand for the two
    // paintings.
    QCOMPARE(recording->paletteKeys.size(), 2);
    QCOMPARE(recording->paletteKeys[0] == recording->paletteKeys[1], samePalette);
}

void TestStablePaletteStyle::optionKeepsItsOwnPalette()
{
    auto *recording = new RecordingStyle;
    const StablePaletteStyle style(recording);
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionButton option;
    option.rect = image.rect();
    option.palette = windowPalette(Qt::yellow);
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    // The key is taken after the last change to the palette, so it identifies the object the
    // caller ends up holding.
    const qint64 own = option.palette.cacheKey();

    style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
    style.drawControl(QStyle::CE_PushButton, &option, &painter);

    // The shared palette may reach the base style, but the caller's option must come back with its
    // own object.
    QCOMPARE(option.palette.cacheKey(), own);
    QCOMPARE(option.palette.currentColorGroup(), QPalette::Disabled);
    // A disabled button is painted in the disabled colours, whatever palette stands in.
    QVERIFY(!recording->groups.isEmpty());
    for (const QPalette::ColorGroup group : std::as_const(recording->groups))
        QCOMPARE(group, QPalette::Disabled);
}

void TestStablePaletteStyle::forgetsTheLeastRecentlyPainted()
{
    StablePalettes palettes;
    const qint64 firstKey = palettes.canonical(windowPalette(QColor(0, 0, 0))).cacheKey();
    // After black, Capacity more distinct colours (0, 0, 1) to (0, 0, Capacity) are added, one
    // more than fits, so black as the oldest entry is the one dropped.
    for (int blue = 1; blue <= int(StablePalettes::Capacity); ++blue)
        palettes.canonical(windowPalette(QColor(0, 0, blue)));
    QCOMPARE(palettes.size(), StablePalettes::Capacity);

    // Black was forgotten: it comes back as a palette of its own.
    const QPalette black = windowPalette(QColor(0, 0, 0));
    // An unknown palette is answered with itself, so its own key comes back.
    QCOMPARE(palettes.canonical(black).cacheKey(), black.cacheKey());
    QVERIFY(black.cacheKey() != firstKey);
    // A colour painted lately is still known.
    const qint64 lateKey = palettes.canonical(windowPalette(QColor(0, 0, 60))).cacheKey();
    QCOMPARE(palettes.canonical(windowPalette(QColor(0, 0, 60))).cacheKey(), lateKey);
    QCOMPARE(palettes.size(), StablePalettes::Capacity);
}

void TestStablePaletteStyle::paintsAsTheStyleItStandsFor()
{
    // The styles outlive the button that paints with them.
    QScopedPointer<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    // Built from a style key, as a QProxyStyle can be, so it stands for a Fusion of its own.
    StablePaletteStyle stable(QStringLiteral("Fusion"));
    QPushButton button(QStringLiteral("Detail"));
    button.resize(80, 30);
    button.setPalette(windowPalette(Qt::cyan));

    // Each call sets its style before grabbing, so the order in which QCOMPARE evaluates the two
    // renders does not matter.
    const auto render = [&button](QStyle *style) {
        button.setStyle(style);
        return button.grab().toImage();
    };
    QCOMPARE(render(&stable), render(plain.data()));
}

// QTEST_MAIN creates a QApplication, which the push button needs.
QTEST_MAIN(TestStablePaletteStyle)
#include "tst_stablepalettestyle.moc"
