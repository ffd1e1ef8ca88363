/*
 * Compares UniformListView against a plain QListView showing the same QStringListModel with the
 * same style sheet and size: viewport geometry, scroll bars, item rectangles, hit testing, key and
 * click navigation and the drawn pixels must all match. Pair builds the two views, settle runs
 * pending events, makeCurrent selects and scrolls to a row, and shot grabs a view as it looks
 * focused. A last test gives the uniform view an INT_MAX-row RepeatedRowsModel and checks it can
 * reach, hit and draw the last row.
 */
#include "controls/repeatedrowsmodel.h"
#include "controls/uniformlistview.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <climits>
#include <memory>

namespace {

// A fixed font, colour and 22-pixel item height, applied to both views, give them the same row
// layout to compare.
const QString ListStyle = QStringLiteral(
    "QListView { font: bold 19px \"Arial\"; color: #0000FF; } QListView::item { height: 22px; }");

// The same rows in a plain QListView and in the uniform one, each in a window of its own.
struct Pair
{
    Pair(const QStringList &rows, const QSize &size)
        : model(rows)
    {
        // The plain view is cast to QListView so both fit one initializer list and get identical
        // setup.
        for (QListView *view :
            {static_cast<QListView *>(&plain), static_cast<QListView *>(&uniform)}) {
            view->setStyleSheet(ListStyle);
            view->setUniformItemSizes(true);
            view->setModel(&model);
            view->resize(size);
            view->show();
        }
    }

    bool exposed()
    {
        // Both windows must be exposed before geometry or pixels can be compared; && stops at the
        // first that fails.
        return QTest::qWaitForWindowExposed(&plain) && QTest::qWaitForWindowExposed(&uniform);
    }

    // Declared first, the model is built before the views and destroyed after them, so neither
    // view outlives it.
    QStringListModel model;
    QListView plain;
    UniformListView uniform;
};

// Every scroll bar value the comparisons look at, compared in one go by the defaulted ==.
struct Scrolling
{
    int minimum, maximum, value, pageStep, singleStep;
    bool visible;
    bool operator==(const Scrolling &) const = default;
};

Scrolling scrolling(const QScrollBar *bar)
{
    return {bar->minimum(), bar->maximum(), bar->value(), bar->pageStep(), bar->singleStep(),
        bar->isVisible()};
}

// QCOMPARE prints a Scrolling through this overload on failure; the string is a qstrdup copy,
// which QTest deletes.
char *toString(const Scrolling &bar)
{
    const char *shown = bar.visible ? "shown" : "hidden";
    return qstrdup(qPrintable(QString::asprintf("range %d..%d value %d page %d step %d %s",
        bar.minimum, bar.maximum, bar.value, bar.pageStep, bar.singleStep, shown)));
}

void settle()
{
    QApplication::processEvents();
    // A second pass handles events posted during the first.
    QApplication::processEvents();
}

void makeCurrent(QListView &view, int row)
{
    // ClearAndSelect makes the row the only selected one as well as current, and scrollTo then
    // brings it into view the same way in either view.
    view.selectionModel()->setCurrentIndex(
        view.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    view.scrollTo(view.model()->index(row, 0));
}

// The view as it draws in the active window, with the focus.
QImage shot(QListView &view)
{
    // Activating and focusing first makes both views draw their selection in the same active
    // state.
    view.activateWindow();
    view.setFocus();
    settle();
    // Converting to RGB32 drops alpha, so the shots are compared by visible colour alone.
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestUniformListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actsAsQListView_data();
    void actsAsQListView();
    void keysMoveAsInQListView_data();
    void keysMoveAsInQListView();
    void clickSelectsAsInQListView();
    void showsTheLargestRowCount();
};

void TestUniformListView::actsAsQListView_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QSize>("size");
    const QStringList path = {"C:\\DOS", "", "C:\\WINDOWS", "C:\\UTIL", " "};
    const QString wide = QStringLiteral("C:\\A\\VERY\\LONG\\DIRECTORY\\NAME ");
    // With 22-pixel rows, 25 high shows about one row, 100 a few, and 200 all five rows of path.
    QTest::newRow("one row shows") << path << QSize(169, 25);
    QTest::newRow("one row, single entry") << QStringList {" "} << QSize(169, 25);
    // The wide entry is placed last or first so that a row wider than the view is compared
    // wherever it sits.
    QTest::newRow("one row, last is wide") << path + QStringList {wide} << QSize(169, 25);
    QTest::newRow("one row, first is wide") << QStringList {wide} + path << QSize(169, 25);
    QTest::newRow("a few rows show") << path + path << QSize(169, 100);
    QTest::newRow("all rows fit") << path << QSize(169, 200);
    QTest::newRow("a few rows, last is wide")
        << path + path + QStringList {wide} << QSize(169, 100);
}

void TestUniformListView::actsAsQListView()
{
    QFETCH(QStringList, rows);
    QFETCH(QSize, size);
    Pair views(rows, size);
    QVERIFY(views.exposed());
    for (int current : {0, 1, int(rows.size()) - 1, int(rows.size()) / 2}) {
        makeCurrent(views.plain, current);
        makeCurrent(views.uniform, current);
        settle();
        const QString where = QStringLiteral("current row %1").arg(current);
        QCOMPARE(views.uniform.viewport()->geometry(), views.plain.viewport()->geometry());
        QCOMPARE(scrolling(views.uniform.verticalScrollBar()),
            scrolling(views.plain.verticalScrollBar()));
        QCOMPARE(scrolling(views.uniform.horizontalScrollBar()),
            scrolling(views.plain.horizontalScrollBar()));
        for (int row = 0; row < rows.size(); ++row) {
            const QModelIndex index = views.model.index(row, 0);
            QCOMPARE(views.uniform.visualRect(index), views.plain.visualRect(index));
        }
        const QRect area = views.plain.viewport()->rect();
        // Hit tests sample every third pixel row from just above the top to the bottom edge, and
        // columns at the left, middle, right and past the right edge, so misses must agree too.
        for (int y = -1; y <= area.height(); y += 3) {
            for (int x : {0, area.width() / 2, area.width() - 1, area.width() + 5}) {
                QCOMPARE(views.uniform.indexAt({x, y}), views.plain.indexAt({x, y}));
            }
        }
        QVERIFY2(shot(views.uniform) == shot(views.plain), qPrintable(where));
    }
}

void TestUniformListView::keysMoveAsInQListView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("key");
    const QList<QPair<const char *, int>> keys = {{"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}, {"Home", Qt::Key_Home},
        {"End", Qt::Key_End}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
    for (const QSize &size : {QSize(169, 25), QSize(169, 100)}) {
        for (const auto &[name, key] : keys)
            QTest::addRow("%s, %d high", name, size.height()) << size << key;
    }
}

void TestUniformListView::keysMoveAsInQListView()
{
    QFETCH(QSize, size);
    QFETCH(int, key);
    QStringList rows;
    for (int row = 0; row < 12; ++row)
        rows << QStringLiteral("C:\\DIR%1").arg(row);
    Pair views(rows, size);
    QVERIFY(views.exposed());
    // Starts include both ends and rows next to them, so moves past the first or last row are
    // compared.
    for (int start : {0, 1, 5, 10, 11}) {
        for (QListView *view :
            {static_cast<QListView *>(&views.plain), static_cast<QListView *>(&views.uniform)}) {
            makeCurrent(*view, start);
            settle();
            // Each view gets the same start and key in turn, and the results are compared only
            // after both have moved.
            QTest::keyClick(view, Qt::Key(key));
            settle();
        }
        const int uniformRow = views.uniform.currentIndex().row();
        const int plainRow = views.plain.currentIndex().row();
        const QString where = QStringLiteral("from row %1").arg(start);
        QVERIFY2(uniformRow == plainRow,
            qPrintable(where + QString::asprintf(": row %d, not %d", uniformRow, plainRow)));
        QCOMPARE(scrolling(views.uniform.verticalScrollBar()),
            scrolling(views.plain.verticalScrollBar()));
        QCOMPARE(views.uniform.selectionModel()->selectedIndexes(),
            views.plain.selectionModel()->selectedIndexes());
        QVERIFY2(shot(views.uniform) == shot(views.plain), qPrintable(where));
    }
}

void TestUniformListView::clickSelectsAsInQListView()
{
    QStringList rows;
    for (int row = 0; row < 12; ++row)
        rows << QStringLiteral("C:\\DIR%1").arg(row);
    Pair views(rows, QSize(169, 100));
    QVERIFY(views.exposed());
    makeCurrent(views.plain, 4);
    makeCurrent(views.uniform, 4);
    settle();
    // Each click goes to the same viewport point in both views, starting from row 4, and current
    // row, selection and pixels must agree after each.
    for (int y : {2, 30, 60, 95}) {
        QTest::mouseClick(views.plain.viewport(), Qt::LeftButton, {}, {20, y});
        QTest::mouseClick(views.uniform.viewport(), Qt::LeftButton, {}, {20, y});
        settle();
        QCOMPARE(views.uniform.currentIndex(), views.plain.currentIndex());
        QCOMPARE(views.uniform.selectionModel()->selectedIndexes(),
            views.plain.selectionModel()->selectedIndexes());
        QVERIFY(shot(views.uniform) == shot(views.plain));
    }
}

void TestUniformListView::showsTheLargestRowCount()
{
    // A row count QListView could not lay out: it keeps a position for every row.
    RepeatedRowsModel model;
    // Two rows repeated INT_MAX times are capped at INT_MAX rows, so the last row, INT_MAX - 1,
    // has an even index and holds C:\DOS.
    model.appendRows({"C:\\DOS", "C:\\WINDOWS "}, INT_MAX);
    UniformListView view;
    view.setStyleSheet(ListStyle);
    view.setModel(&model);
    view.resize(169, 25);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    makeCurrent(view, 0);
    // End must jump to the last row, INT_MAX - 1.
    QTest::keyClick(&view, Qt::Key_End);
    settle();
    QCOMPARE(view.currentIndex().row(), INT_MAX - 1);
    const QRect last = view.visualRect(view.currentIndex());
    // The last row must be scrolled into the viewport and found again by indexAt at its centre, so
    // row positions hold at the far end.
    QVERIFY(view.viewport()->rect().intersects(last));
    QCOMPARE(view.indexAt(last.center()), view.currentIndex());
    QTest::keyClick(&view, Qt::Key_Up);
    settle();
    // Up moves to the odd row INT_MAX - 2, which holds the second text.
    QCOMPARE(view.currentIndex().data().toString(), QStringLiteral("C:\\WINDOWS "));
    // A non-null grab shows the view painted at this scroll position.
    QVERIFY(!shot(view).isNull());
}

QTEST_MAIN(TestUniformListView)
#include "tst_uniformlistview.moc"
