/*
 * Tests applyLayoutFonts, which fixes the pixel size and text colour that a control carries in its
 * fontPixelSize and textColor properties. Once fixed, later changes to the form's font and palette
 * do not override them. A control without those properties must keep following the form. The first
 * test changes the form only after applyLayoutFonts has run, so it checks that the values hold,
 * not just that they were set once.
 */
#include "formsupport/layoutfonts.h"
#include "formsupport/layoutpalette.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestLayoutFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsTakeTheirPixelSizeAndColour_data();
    void controlsTakeTheirPixelSizeAndColour();
    void controlsWithoutThemFollowTheForm();
};

void TestLayoutFonts::controlsTakeTheirPixelSizeAndColour_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<QColor>("colour");
    // Exactly the layout's colour, also where it reads poorly on the layout's silver.
    QTest::newRow("navy label") << false << QColor(0, 0, 128);
    QTest::newRow("navy push button") << true << QColor(0, 0, 128);
    QTest::newRow("red label") << false << QColor(255, 0, 0);
    QTest::newRow("red push button") << true << QColor(255, 0, 0);
    QTest::newRow("maroon label") << false << QColor(128, 0, 0);
    QTest::newRow("blue push button") << true << QColor(0, 0, 255);
    QTest::newRow("yellow label") << false << QColor(255, 255, 0);
}

void TestLayoutFonts::controlsTakeTheirPixelSizeAndColour()
{
    QFETCH(bool, button);
    QFETCH(QColor, colour);
    QWidget form;
    // Built from silver and black, the layout's colours, before any control is added.
    form.setPalette(layoutPalette(QColor(192, 192, 192), Qt::black));
    QFont formFont(QStringLiteral("System"));
    formFont.setPixelSize(13);
    form.setFont(formFont);
    QWidget *control = button ? static_cast<QWidget *>(new QPushButton(&form))
                              : static_cast<QWidget *>(new QLabel(&form));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    // Bold Arial differs from both form families, System and Courier, so a control that took the
    // form's font would be caught.
    control->setFont(bold);
    // 21 differs from both form pixel sizes, 13 and 9.
    control->setProperty("fontPixelSize", 21);
    control->setProperty("textColor", colour);

    applyLayoutFonts(form);
    // The form's font and colour change afterwards, as the activation and the colour command do.
    formFont.setFamily(QStringLiteral("Courier"));
    formFont.setPixelSize(9);
    form.setFont(formFont);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::darkCyan);
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::red);
    form.setPalette(palette);

    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QCOMPARE(control->font().pixelSize(), 21);
    QVERIFY(control->font().bold());
    // Checked in every colour group, so the colour also holds while the form is inactive or
    // disabled. The foreground role of a label and of a push button both turn red on the form, so
    // following the form would fail here.
    for (const QPalette::ColorGroup group :
        {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(control->palette().color(group, control->foregroundRole()), colour);
    // Its background still follows the form.
    QCOMPARE(control->palette().color(QPalette::Window), QColor(Qt::darkCyan));
}

void TestLayoutFonts::controlsWithoutThemFollowTheForm()
{
    QWidget form;
    auto *label = new QLabel(&form);
    // Applied with no properties set, so the label must go on taking the form's later font and
    // palette.
    applyLayoutFonts(form);
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPixelSize(13);
    form.setFont(formFont);
    QPalette palette = form.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    form.setPalette(palette);
    QCOMPARE(label->font().pixelSize(), 13);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::red));
}

QTEST_MAIN(TestLayoutFonts)
#include "tst_layoutfonts.moc"
