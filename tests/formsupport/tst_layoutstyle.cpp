/*
 * Tests paintsWithPalette, which tells apart a style that fills button faces from the palette and
 * one that paints faces of its own, and useLayoutStyle, which gives a form and its children a
 * palette-painting style only when their current one ignores the palette. OwnFacesStyle plays the
 * part of a dark style by filling every push-button bevel near-black.
 */
#include "formsupport/layoutpalette.h"
#include "formsupport/layoutstyle.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

namespace {

// Paints every button face near-black, whatever the palette says, as a dark style does.
class OwnFacesStyle : public QProxyStyle
{
public:
    // The Fusion style made here becomes the proxy's base, which QProxyStyle takes ownership of.
    OwnFacesStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // Only the bevel is replaced, so captions and focus frames are still drawn by Fusion.
        if (element == CE_PushButtonBevel) {
            painter->fillRect(option->rect, QColor(30, 30, 30));
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

class TestLayoutStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsWhetherTheStylePaintsWithThePalette();
    void formUnderOwnFacesGetsAPaletteStyle();
    void formUnderPaletteStyleKeepsIt();
};

void TestLayoutStyle::tellsWhetherTheStylePaintsWithThePalette()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(paintsWithPalette(fusion.get()));
    OwnFacesStyle ownFaces;
    QVERIFY(!paintsWithPalette(&ownFaces));
    // The real dark style, where it is installed.
    if (const std::unique_ptr<QStyle> adwaitaDark {
            QStyleFactory::create(QStringLiteral("Adwaita-Dark"))})
        QVERIFY(!paintsWithPalette(adwaitaDark.get()));
}

void TestLayoutStyle::formUnderOwnFacesGetsAPaletteStyle()
{
    // Declared before the form, the style is destroyed after the form and its children, which
    // still point at it until then.
    OwnFacesStyle ownFaces;
    QWidget form;
    form.setStyle(&ownFaces);
    form.setPalette(layoutPalette(QColor(192, 192, 192)));
    auto *button = new QPushButton(QStringLiteral("Reset"), &form);
    auto *label = new QLabel(QStringLiteral("Total 500"), &form);
    button->setStyle(&ownFaces);
    // Called after the children exist and have been given the own-faces style directly, so the
    // switch must reach them too.
    useLayoutStyle(form);
    QVERIFY(form.style() != &ownFaces);
    QVERIFY(paintsWithPalette(form.style()));
    QCOMPARE(button->style(), form.style());
    QCOMPARE(label->style(), form.style());
    // The face behind the caption is the layout's silver.
    button->resize(80, 24);
    const QImage picture = button->grab().toImage();
    QVERIFY(contrastRatio(picture.pixelColor(4, 12), QColor(192, 192, 192)) < 1.5);
}

void TestLayoutStyle::formUnderPaletteStyleKeepsIt()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget form;
    form.setStyle(fusion.get());
    auto *button = new QPushButton(QStringLiteral("Reset"), &form);
    button->setStyle(fusion.get());
    useLayoutStyle(form);
    // Fusion already paints with the palette, so the very same style pointer stays on the form and
    // the button.
    QCOMPARE(form.style(), fusion.get());
    QCOMPARE(button->style(), fusion.get());
}

QTEST_MAIN(TestLayoutStyle)
#include "tst_layoutstyle.moc"
