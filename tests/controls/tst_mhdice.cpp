/*
 * Checks that a new MhDice starts on face 1 with white faces and a grey left side, and that
 * setValue takes only faces 1 to 6, leaving the face as it was and emitting no valueChanged for
 * any other value.
 */
#include "controls/mhdice.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

class TestMhDice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAsTheLayoutDie();
    void acceptsOnlyTheSixFaces_data();
    void acceptsOnlyTheSixFaces();
};

void TestMhDice::startsAsTheLayoutDie()
{
    const MhDice die;
    QCOMPARE(die.value(), 1);
    QCOMPARE(die.fillColor(), QColor(Qt::white));
    QCOMPARE(die.backColor(), QColor(Qt::white));
    QCOMPARE(die.topSideColor(), QColor(Qt::white));
    QCOMPARE(die.rightSideColor(), QColor(Qt::white));
    QCOMPARE(die.leftSideColor(), QColor(192, 192, 192));
    QVERIFY(die.autoSize());
}

void TestMhDice::acceptsOnlyTheSixFaces_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("shown");

    QTest::newRow("one") << 1 << 1;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("six") << 6 << 6;
    QTest::newRow("same face") << 3 << 3;
    // Rows whose shown value is 3 expect the write to be refused, so the face set before the spy
    // stays.
    QTest::newRow("zero") << 0 << 3;
    QTest::newRow("seven") << 7 << 3;
    QTest::newRow("negative") << -1 << 3;
    QTest::newRow("huge") << std::numeric_limits<int>::max() << 3;
}

void TestMhDice::acceptsOnlyTheSixFaces()
{
    QFETCH(int, written);
    QFETCH(int, shown);

    MhDice die;
    die.setValue(3);
    // The spy is made after the face is set to 3, so only the write under test is counted; rows
    // ending on 3, rewriting 3 included, expect no signal.
    QSignalSpy changed(&die, &MhDice::valueChanged);
    die.setValue(written);
    QCOMPARE(die.value(), shown);
    // Reading through the Value property checks that the meta-object property reports the same
    // face as value().
    QCOMPARE(die.property("Value").toInt(), shown);
    QCOMPARE(changed.count(), shown == 3 ? 0 : 1);
}

QTEST_MAIN(TestMhDice)
#include "tst_mhdice.moc"
