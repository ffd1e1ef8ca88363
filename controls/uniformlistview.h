#pragma once

#include <QListView>
#include <QPersistentModelIndex>

// A list view whose rows are all as high as the last one, placed by arithmetic: QListView keeps
// a position for every row, which grows without end with a model that only grows. It draws,
// scrolls, selects and moves the cursor as QListView does in its plain list form (one column,
// top to bottom, no wrapping, no hidden rows, per-item vertical scrolling).
class UniformListView : public QListView
{
    Q_OBJECT

public:
    explicit UniformListView(QWidget *parent = nullptr);

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(
        const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    int rowCount() const;
    // The size every row has: the last row's size hint, as QListView takes it.
    QSize itemSize() const;
    // The first row's top in contents coordinates; 64 bits, as rows times height may not fit.
    qint64 verticalContentsOffset() const;
    // The row at a height of the contents, or -1 outside the rows.
    int rowAtContentsY(qint64 y) const;
    QModelIndex indexOfRow(int row) const;
    void updateScrollBars();

    QPersistentModelIndex m_hover;
};
