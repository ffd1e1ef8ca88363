/*
 * Checks RepeatedRowsModel, a list model grown by appending lists of rows, optionally repeated: it
 * reads back every append in order, merges equal consecutive appends into one run, announces each
 * append with one rowsInserted, serves rows as read-only selectable text, and caps the row count
 * at INT_MAX, dropping what does not fit. QAbstractItemModelTester watches the model for broken
 * model rules while it grows.
 */
#include "controls/repeatedrowsmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <climits>

namespace {

// Reads column 0 of every row through data(), the display role, so the test sees what a view
// would.
QStringList rowsOf(const QAbstractItemModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, 0).data().toString();
    return rows;
}

} // namespace

class TestRepeatedRowsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAsEveryAppendInOrder_data();
    void readsAsEveryAppendInOrder();
    void announcesTheAppendedRows();
    void rowsAreSelectableText();
    void stopsAtTheLargestRowCount();
    void dropsRowsBeyondTheLargestRowCount();
};

void TestRepeatedRowsModel::readsAsEveryAppendInOrder_data()
{
    QTest::addColumn<QList<QStringList>>("appends");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("runs");
    // An empty text and a trailing space check that rows are kept exactly as given.
    const QStringList path = {"C:\\DOS", "", "C:\\UTIL "};
    QTest::newRow("nothing") << QList<QStringList>() << QStringList() << 0;
    QTest::newRow("once") << QList<QStringList> {path} << path << 1;
    QTest::newRow("the same rows three times")
        << QList<QStringList> {path, path, path} << path + path + path << 1;
    // The two {C} appends merge into one run, while the later {A,B} starts a new one, making 3.
    QTest::newRow("runs that differ") << QList<QStringList> {{"A", "B"}, {"C"}, {"C"}, {"A", "B"}}
                                      << QStringList {"A", "B", "C", "C", "A", "B"} << 3;
    // Runs compare whole appends, not texts: {A} then {B} do not match the earlier {A,B}, so there
    // are three runs.
    QTest::newRow("same texts, other split")
        << QList<QStringList> {{"A", "B"}, {"A"}, {"B"}} << QStringList {"A", "B", "A", "B"} << 3;
    QTest::newRow("blank and empty rows kept")
        << QList<QStringList> {{"", " "}, {"", " "}} << QStringList {"", " ", "", " "} << 1;
    // The empty append neither adds rows nor breaks the run, so the two {A} appends count as one.
    QTest::newRow("an empty append adds nothing")
        << QList<QStringList> {{"A"}, {}, {"A"}} << QStringList {"A", "A"} << 1;
}

void TestRepeatedRowsModel::readsAsEveryAppendInOrder()
{
    QFETCH(QList<QStringList>, appends);
    QFETCH(QStringList, rows);
    QFETCH(int, runs);
    RepeatedRowsModel model;
    // The tester checks the model's signals and answers after every change and reports failures
    // through QtTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QStringList &append : appends)
        model.appendRows(append);
    QCOMPARE(rowsOf(model), rows);
    QCOMPARE(model.runCount(), runs);
}

void TestRepeatedRowsModel::announcesTheAppendedRows()
{
    RepeatedRowsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.appendRows({"A", "B"});
    // The second argument repeats the list: {A,B} three times adds six rows, 2 to 7.
    model.appendRows({"A", "B"}, 3);
    model.appendRows({"C"});
    QCOMPARE(inserted.count(), 3);
    // Each pair is the first and last row of one insertion: rows 0 to 1, then 2 to 7, then 8.
    const QList<QPair<int, int>> expected = {{0, 1}, {2, 7}, {8, 8}};
    for (int i = 0; i < 3; ++i) {
        // Arguments 1 and 2 of rowsInserted are the first and last rows; argument 0 is the parent.
        QCOMPARE(inserted.at(i).at(1).toInt(), expected.at(i).first);
        QCOMPARE(inserted.at(i).at(2).toInt(), expected.at(i).second);
    }
}

void TestRepeatedRowsModel::rowsAreSelectableText()
{
    RepeatedRowsModel model;
    model.appendRows({"C:\\DOS"});
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), QStringLiteral("C:\\DOS"));
    QCOMPARE(row.data(Qt::EditRole).toString(), QStringLiteral("C:\\DOS"));
    QVERIFY(!row.data(Qt::DecorationRole).isValid());
    QVERIFY(!row.data(Qt::CheckStateRole).isValid());
    QVERIFY(model.flags(row).testFlag(Qt::ItemIsSelectable));
    QVERIFY(model.flags(row).testFlag(Qt::ItemIsEnabled));
    QVERIFY(!model.flags(row).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.index(1, 0).isValid());
}

void TestRepeatedRowsModel::stopsAtTheLargestRowCount()
{
    RepeatedRowsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // More rows than an int can count: the count stops at INT_MAX, the rows there stay right.
    model.appendRows({"X", "Y", "Z"}, INT_MAX);
    QCOMPARE(model.rowCount(), INT_MAX);
    QCOMPARE(inserted.count(), 1);
    // One insertion covers rows 0 to INT_MAX - 1, the whole capped count.
    QCOMPARE(inserted.at(0).at(2).toInt(), INT_MAX - 1);
    // INT_MAX - 1 is a multiple of three.
    QCOMPARE(model.index(INT_MAX - 1, 0).data().toString(), QStringLiteral("X"));
    // The rows cycle X, Y, Z from row 0, so row INT_MAX - 2 is Z and row 1 is Y.
    QCOMPARE(model.index(INT_MAX - 2, 0).data().toString(), QStringLiteral("Z"));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Y"));

    // Once full, both appends are dropped: no signal, no new run, and the last row is unchanged.
    model.appendRows({"X", "Y", "Z"}, INT_MAX);
    model.appendRows({"other"});
    QCOMPARE(model.rowCount(), INT_MAX);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.runCount(), 1);
    QCOMPARE(model.index(INT_MAX - 1, 0).data().toString(), QStringLiteral("X"));
}

void TestRepeatedRowsModel::dropsRowsBeyondTheLargestRowCount()
{
    RepeatedRowsModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.appendRows({"A"}, INT_MAX - 1);
    // One row is left: the first of the next append fills it.
    model.appendRows({"B", "C"});
    QCOMPARE(model.rowCount(), INT_MAX);
    QCOMPARE(inserted.count(), 2);
    // The second insertion is the single row INT_MAX - 1, which holds B; C is dropped.
    QCOMPARE(inserted.at(1).at(1).toInt(), INT_MAX - 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), INT_MAX - 1);
    QCOMPARE(model.index(INT_MAX - 2, 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(model.index(INT_MAX - 1, 0).data().toString(), QStringLiteral("B"));
}

QTEST_GUILESS_MAIN(TestRepeatedRowsModel)
#include "tst_repeatedrowsmodel.moc"
