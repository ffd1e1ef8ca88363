/*
 * Tests growLabelsToTheirText, which enlarges the labels of a form that are too small for their
 * text and leaves the others at their stored size. Each row puts a label with a text, style sheet,
 * wrapping and stored size inside a panel of the form. The test checks that the label keeps its
 * position. For labels that grow, it also checks that neither side shrank and that the new size
 * holds the text.
 */
#include "formsupport/labelsizes.h"

#include <QLabel>
#include <QTest>

class TestLabelSizes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsGrowToTheirTextOnly_data();
    void labelsGrowToTheirTextOnly();
};

void TestLabelSizes::labelsGrowToTheirTextOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("grows");
    QTest::newRow("fits") << "Set"
                          << "" << false << QSize(200, 40) << false;
    QTest::newRow("too narrow") << "Hours 00-23"
                                << "" << false << QSize(20, 40) << true;
    QTest::newRow("too low") << "Set"
                             << "" << false << QSize(200, 2) << true;
    // The width measured in the style sheet's font, not the form's.
    QTest::newRow("style sheet font")
        << "Hours 00-23"
        << "font: bold 40px \"Arial\";" << false << QSize(120, 18) << true;
    QTest::newRow("word-wrapped") << "Free memory of the machine"
                                  << "" << true << QSize(40, 4) << true;
}

void TestLabelSizes::labelsGrowToTheirTextOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, styleSheet);
    QFETCH(bool, wordWrap);
    QFETCH(QSize, stored);
    QFETCH(bool, grows);
    QWidget form;
    // Labels inside a panel of the form grow too.
    auto *panel = new QWidget(&form);
    auto *label = new QLabel(text, panel);
    label->setStyleSheet(styleSheet);
    label->setWordWrap(wordWrap);
    // A non-zero position, so a label that moves would be caught.
    const QRect geometry(QPoint(7, 9), stored);
    label->setGeometry(geometry);

    growLabelsToTheirText(form);

    QCOMPARE(label->pos(), geometry.topLeft());
    if (!grows) {
        QCOMPARE(label->size(), stored);
        return;
    }
    QVERIFY(label->width() >= stored.width());
    QVERIFY(label->height() >= stored.height());
    QVERIFY(label->size() != stored);
    if (wordWrap) {
        // A word-wrapped label keeps its width and grows in height to at least what heightForWidth
        // asks at that width.
        QCOMPARE(label->width(), stored.width());
        QVERIFY(label->height() >= label->heightForWidth(stored.width()));
    } else {
        // Otherwise both sides must reach the size hint, which follows the label's own style-sheet
        // font.
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->height() >= label->sizeHint().height());
    }
}

QTEST_MAIN(TestLabelSizes)
#include "tst_labelsizes.moc"
