/*
 * Implements a list view that computes row positions from a single row height instead of storing
 * them, so layout costs nothing per row. Every geometry method multiplies or divides by itemSize's
 * height in 64-bit arithmetic and clamps to int only where Qt's int API requires it. The vertical
 * bar counts rows in per-item mode and pixels in per-pixel mode, and verticalContentsOffset turns
 * either into pixels. Painting, hit testing, selection and cursor moves are rebuilt on this
 * arithmetic and call QAbstractItemView directly to bypass QListView's per-row layout.
 */
#include "uniformlistview.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace {

int clampedToInt(qint64 value)
{
    // Values past the int range stop at its limits instead of wrapping: 3,000,000,000 becomes
    // 2,147,483,647.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// Rows further than this from the viewport are out of sight however far: their rectangles stop
// here, so that a rectangle's bottom and the spans between rows still fit in an int.
constexpr qint64 OutOfSight = INT_MAX / 4;

} // namespace

UniformListView::UniformListView(QWidget *parent)
    : QListView(parent)
{
}

int UniformListView::rowCount() const
{
    // A model with no columns shows no items, even if it reports rows.
    if (!model() || model()->columnCount(rootIndex()) <= 0)
        return 0;
    return model()->rowCount(rootIndex());
}

QModelIndex UniformListView::indexOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return model()->index(row, modelColumn(), rootIndex());
}

QSize UniformListView::itemSize() const
{
    const QModelIndex sample = indexOfRow(rowCount() - 1);
    // An empty model gives no sample and so an empty size, 0 pixels high.
    if (!sample.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QAbstractItemDelegate *delegate = itemDelegateForIndex(sample);
    return delegate ? delegate->sizeHint(option, sample) : QSize();
}

qint64 UniformListView::verticalContentsOffset() const
{
    const qint64 value = verticalScrollBar()->value();
    if (verticalScrollMode() == ScrollPerPixel)
        return value;
    // In per-item mode the bar's value is a row number: value 30 with 20-pixel rows puts the first
    // shown row 600 pixels into the contents.
    return value * itemSize().height();
}

int UniformListView::rowAtContentsY(qint64 y) const
{
    const int height = itemSize().height();
    if (height <= 0 || y < 0)
        return -1;
    // Integer division picks the row that holds y: with 20-pixel rows, y 39 is row 1 and y 40 is
    // row 2.
    const qint64 row = y / height;
    return row < rowCount() ? int(row) : -1;
}

int UniformListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int UniformListView::verticalOffset() const
{
    return clampedToInt(verticalContentsOffset());
}

QRect UniformListView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()
        || index.column() != modelColumn())
        return {};
    const QSize size = itemSize();
    // Rows fill the viewport's width, as in QListView's list form.
    const int width = std::max(size.width(), viewport()->width());
    const qint64 top = qint64(index.row()) * size.height() - verticalContentsOffset();
    // Row 200,000,000 with 20-pixel rows is 4,000,000,000 pixels down; its top is clamped to
    // OutOfSight, so the rectangle still lies below the viewport.
    const int y = int(std::clamp(top, -OutOfSight, OutOfSight));
    return {-horizontalOffset(), y, width, size.height()};
}

QModelIndex UniformListView::indexAt(const QPoint &point) const
{
    // The point is turned into contents coordinates to pick a row, then tested against that row's
    // rectangle, which rejects points beside it after horizontal scrolling.
    const QModelIndex index = indexOfRow(rowAtContentsY(point.y() + verticalContentsOffset()));
    if (index.isValid() && visualRect(index).contains(point))
        return index;
    return {};
}

void UniformListView::doItemsLayout()
{
    // Showing a scroll bar resizes the viewport; the state keeps that from laying out again.
    const State oldState = state();
    setState(ExpandingState);
    // Calls the base of QListView directly, so no per-row positions are built.
    QAbstractItemView::doItemsLayout();
    setState(oldState);
}

void UniformListView::updateScrollBars()
{
    const int rows = rowCount();
    // With no rows, or no size, both bars get an empty range, which also sets their values to 0.
    if (geometry().isEmpty() || rows <= 0) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSize size = itemSize();
    const qint64 contentsHeight = qint64(rows) * size.height();
    const int viewportHeight = viewport()->height();

    // As QListView: the horizontal bar shows only when the rows are wider than the room left.
    horizontalScrollBar()->setSingleStep(size.width());
    horizontalScrollBar()->setPageStep(viewport()->width());
    const QSize room = maximumViewportSize();
    // room is the viewport size with no bars shown. The vertical bar is wanted when the rows are
    // taller than that, and its width is then taken from the room left for width.
    const bool verticalWanted = contentsHeight > room.height();
    const bool horizontalWanted
        = size.width() > room.width() - (verticalWanted ? verticalScrollBar()->width() : 0);
    const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
        && horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    if (bothAsNeeded && !horizontalWanted)
        horizontalScrollBar()->setRange(0, 0);
    else
        horizontalScrollBar()->setRange(0, size.width() - viewport()->width());

    if (verticalScrollMode() == ScrollPerPixel) {
        verticalScrollBar()->setSingleStep(size.height());
        verticalScrollBar()->setPageStep(viewportHeight);
        // For example, 1000 rows of 20 pixels in a 300-pixel viewport give a range of 0 to 19,700,
        // with one row per step and one viewport per page.
        verticalScrollBar()->setRange(0, clampedToInt(contentsHeight - viewportHeight));
        return;
    }
    // One step per row; a page is the rows that fit whole, and all of them when they all fit.
    const qint64 pageRows = contentsHeight <= viewportHeight || size.height() <= 0
        ? qint64(rows) + 1
        : viewportHeight / size.height();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(clampedToInt(pageRows));
    verticalScrollBar()->setRange(0, clampedToInt(std::max<qint64>(rows - pageRows, 0)));
}

void UniformListView::updateGeometries()
{
    updateScrollBars();
    QAbstractItemView::updateGeometries();
    // Places the scroll bars and the viewport at once, as QListView does.
    setViewportMargins(viewportMargins());
}

void UniformListView::scrollContentsBy(int, int)
{
    // Nothing is moved: every visible row is drawn again from the new offset.
    viewport()->update();
}

void UniformListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn())
        return;
    // Refreshed first, so the ranges that clamp the setValue calls below match the current model
    // and viewport.
    updateScrollBars();
    // In contents coordinates and 64 bits: far rows lie beyond what a QRect holds.
    const qint64 height = std::max(itemSize().height(), 1);
    const qint64 areaHeight = viewport()->height();
    const qint64 top = qint64(index.row()) * height - verticalContentsOffset();
    const bool above = top < 0;
    // With 20-pixel rows, a 300-pixel viewport and offset 0, row 14 spans 280 to 300 and is in
    // view, while row 15 is below.
    const bool below = top + height > areaHeight;
    if (hint == EnsureVisible) {
        if (above)
            hint = PositionAtTop;
        else if (below)
            hint = PositionAtBottom;
        else {
            viewport()->update(visualRect(index));
            return;
        }
    }
    if (verticalScrollMode() == ScrollPerPixel) {
        // For PositionAtBottom the row's bottom meets the viewport's bottom: row 50 with 20-pixel
        // rows in 300 pixels gives 1000 + 20 − 300 = 720.
        qint64 value = qint64(index.row()) * height;
        if (hint == PositionAtBottom)
            value += height - areaHeight;
        else if (hint == PositionAtCenter)
            value += (height - areaHeight) / 2;
        verticalScrollBar()->setValue(clampedToInt(value));
        return;
    }
    // The rows that fit with the index's row and above it, at least the row itself.
    const int fitting = int(std::clamp<qint64>(areaHeight / height, 1, qint64(index.row()) + 1));
    int first = index.row();
    if (hint == PositionAtBottom)
        first = index.row() - fitting + 1;
    else if (hint == PositionAtCenter)
        first = index.row() - fitting / 2;
    // The bar clamps the value to its range, so a row near the end shows within the last page
    // rather than at the top.
    verticalScrollBar()->setValue(first);
}

QModelIndex UniformListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return indexOfRow(0);
    const int row = current.row();
    // A page moves by the rows that fit below the first one, as QListView's does; a row as
    // high as the viewport pages as the arrow keys do.
    const int height = itemSize().height();
    const int viewportHeight = viewport()->height();
    // With a 300-pixel viewport and 20-pixel rows, a page is (300 − 20) / 20 = 14 rows.
    const int page = height >= viewportHeight ? 1 : (viewportHeight - height) / height;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return indexOfRow(std::max(row - 1, 0));
    case MoveDown:
    case MoveNext:
        return indexOfRow(std::min(row + 1, rows - 1));
    case MovePageUp:
        return indexOfRow(std::max(row - page, 0));
    case MovePageDown:
        // The sum is taken in 64 bits so that row + page cannot overflow an int.
        return indexOfRow(int(std::min<qint64>(qint64(row) + page, rows - 1)));
    case MoveHome:
        return indexOfRow(0);
    case MoveEnd:
        return indexOfRow(rows - 1);
    default:
        // Rows fill the width: nothing lies to the left or right.
        return current;
    }
}

void UniformListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    const qint64 offset = verticalContentsOffset();
    QItemSelection selection;
    const QModelIndex first = indexOfRow(rowAtContentsY(rect.top() + offset));
    // A 1×1 rectangle is a click and takes only the row under it. Any other rectangle takes the
    // rows from its top edge's row to its bottom edge's row. If either edge falls outside the
    // rows, the command is applied with an empty selection.
    const QModelIndex last = rect.width() == 1 && rect.height() == 1
        ? first
        : indexOfRow(rowAtContentsY(rect.bottom() + offset));
    if (first.isValid() && last.isValid())
        selection.select(std::min(first, last), std::max(first, last));
    selectionModel()->select(selection, command);
}

QRegion UniformListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        // Each range becomes one rectangle, from its top row's top-left corner to its bottom row's
        // bottom-right corner; ranges outside the viewport are left out.
        const QRect rect(visualRect(indexOfRow(range.top())).topLeft(),
            visualRect(indexOfRow(range.bottom())).bottomRight());
        if (viewport()->rect().intersects(rect))
            region += rect;
    }
    return region;
}

void UniformListView::paintEvent(QPaintEvent *event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QStylePainter painter(viewport());
    const qint64 offset = verticalContentsOffset();
    const int rows = rowCount();
    const int height = itemSize().height();
    if (rows <= 0 || height <= 0)
        return;
    const QRect area = event->rect();
    // Only the rows that the exposed area touches are painted: area 0 to 299 at offset 600 with
    // 20-pixel rows gives rows 30 to 44.
    const qint64 firstRow = std::max<qint64>((area.top() + offset) / height, 0);
    const qint64 lastRow = std::min<qint64>((area.bottom() + offset) / height, rows - 1);

    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = state.testFlag(QStyle::State_Enabled);
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        const QModelIndex index = indexOfRow(int(row));
        option.rect = visualRect(index);
        // Reset for each row, so flags set for the previous row do not carry over.
        option.state = state;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        // Item flags are consulted only in an enabled view, where a disabled item is greyed; a
        // disabled view greys every row.
        if (enabled) {
            const bool itemEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
            option.state.setFlag(QStyle::State_Enabled, itemEnabled);
            option.palette.setCurrentColorGroup(
                itemEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        // m_hover is persistent, so it follows its row when rows are inserted above it.
        option.state.setFlag(QStyle::State_MouseOver, index == m_hover);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool UniformListView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // Records the hovered row for the mouse-over state that paintEvent sets.
        m_hover = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
        m_hover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void UniformListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Screen readers are told the new current row as the list's child with that row number.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    // QListView's own would look its rows up in its per-row tables, which stay empty.
    QAbstractItemView::currentChanged(current, previous);
}

void UniformListView::selectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        // Only the first added index and the first removed index are announced, however many
        // changed.
        const QModelIndex added = selected.indexes().value(0);
        if (added.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(added.row());
            QAccessible::updateAccessibility(&event);
        }
        const QModelIndex removed = deselected.indexes().value(0);
        if (removed.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(removed.row());
            QAccessible::updateAccessibility(&event);
        }
    }
    // Goes past QListView for the same reason as currentChanged.
    QAbstractItemView::selectionChanged(selected, deselected);
}
