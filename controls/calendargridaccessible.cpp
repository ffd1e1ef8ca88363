/*
 * Presents a CalendarGrid to assistive tools as a table of CalendarGrid::Rows by
 * CalendarGrid::Columns cells, with row 0 as column headers. The table makes its cell interfaces
 * in cellAt when they are first asked for, registers each with QAccessible and keeps its id in
 * m_cells, so one cell always has the same interface; the destructor deletes them. A cell stores
 * only its row and column and asks the grid for its text, rectangle and selection on every call,
 * so the cells follow the grid when the shown date or the week start changes.
 */
#include "calendargridaccessible.h"

#include "calendargrid.h"

#include <QLocale>

namespace {

// Each cell answers both as a plain accessible object and, through interface_cast, as a table
// cell.
class CalendarCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    CalendarCellAccessible(CalendarGridAccessible *table, int row, int column)
        : m_table(table)
        , m_row(row)
        , m_column(column)
    {
    }

    // A cell lives inside the table's widget, so it is valid for as long as the table is.
    bool isValid() const override { return m_table->isValid(); }
    // The cell has no QObject of its own; its widget is the grid behind the table.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return m_table; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override
    {
        // The name is what the cell shows: a short weekday name in row 0, a day number, or an
        // empty string for a cell outside the month.
        return type == QAccessible::Name ? grid()->cellText(m_column, m_row) : QString();
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        // cellRect is in grid coordinates, and accessible rectangles are in screen coordinates, so
        // only the top-left corner is mapped and the size is kept.
        const QRect cell = grid()->cellRect(m_column, m_row);
        return QRect(grid()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override
    {
        return m_row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !grid()->isVisible();
        // Only week cells that hold a day of the shown month can be selected; header cells and
        // empty cells report neither state.
        if (m_row > 0 && grid()->dayInCell(m_column, m_row) != 0) {
            state.selectable = true;
            state.selected = isSelected();
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
            ? static_cast<QAccessibleTableCellInterface *>(this)
            : nullptr;
    }

    bool isSelected() const override
    {
        // With 14 March shown, the week cell whose dayInCell is 14 is the selected one.
        return m_row > 0 && grid()->dayInCell(m_column, m_row) == grid()->shownDate().day();
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        if (m_row == 0)
            return {};
        // The header of a week cell is the weekday name in row 0 of the same column.
        return {m_table->cellAt(0, m_column)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return m_table; }

private:
    CalendarGrid *grid() const { return m_table->grid(); }

    CalendarGridAccessible *m_table;
    int m_row;
    int m_column;
};

} // namespace

CalendarGridAccessible::CalendarGridAccessible(CalendarGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

CalendarGridAccessible::~CalendarGridAccessible()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

CalendarGrid *CalendarGridAccessible::grid() const
{
    return static_cast<CalendarGrid *>(widget());
}

QString CalendarGridAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        // A name the program sets on the widget wins over the default.
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        return QStringLiteral("Calendar");
    case QAccessible::Description:
        // The outcome of a command spoken here, until the grid shows a day of its own again.
        if (!widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        // With no description set, it is the shown date in the long format of the grid's locale,
        // the same text as Value.
        return grid()->locale().toString(grid()->shownDate(), QLocale::LongFormat);
    case QAccessible::Value:
        return grid()->locale().toString(grid()->shownDate(), QLocale::LongFormat);
    default:
        return QAccessibleWidget::text(type);
    }
}

void *CalendarGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the table interface is added here; every other type goes to QAccessibleWidget.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int CalendarGridAccessible::columnCount() const
{
    return CalendarGrid::Columns;
}

int CalendarGridAccessible::rowCount() const
{
    return CalendarGrid::Rows;
}

int CalendarGridAccessible::childCount() const
{
    return rowCount() * columnCount();
}

QAccessibleInterface *CalendarGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // The cache key is the child index: row 2, column 3 gives 2 * 7 + 3 = 17, which child(17)
    // turns back into row 2, column 3.
    const int index = row * columnCount() + column;
    // An interface registered earlier is looked up by its id, so a tool gets the same object for
    // the same cell.
    if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto *cell
        = new CalendarCellAccessible(const_cast<CalendarGridAccessible *>(this), row, column);
    // m_cells is mutable because cellAt is const; the registry owns the cell until the destructor
    // deletes it by id.
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface *CalendarGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return cellAt(index / columnCount(), index % columnCount());
}

int CalendarGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Only cells whose parent is this table have an index here.
    if (!child || child->parent() != this)
        return -1;
    const QAccessibleTableCellInterface *cell
        = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
}

QAccessibleInterface *CalendarGridAccessible::childAt(int x, int y) const
{
    // Assistive tools give screen coordinates, while cellRect works in grid coordinates.
    const QPoint position = grid()->mapFromGlobal(QPoint(x, y));
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            // All cells are searched row by row, and the first one whose rectangle holds the point
            // is returned.
            if (grid()->cellRect(column, row).contains(position))
                return cellAt(row, column);
        }
    }
    return nullptr;
}

int CalendarGridAccessible::selectedCellCount() const
{
    return 1;
}

QList<QAccessibleInterface *> CalendarGridAccessible::selectedCells() const
{
    // Header row 0 is skipped; the result is the cell holding the shown day, or an empty list if
    // no week cell holds it.
    for (int row = 1; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (grid()->dayInCell(column, row) == grid()->shownDate().day())
                return {cellAt(row, column)};
        }
    }
    return {};
}

QString CalendarGridAccessible::columnDescription(int column) const
{
    // A column is described by its weekday name in the header row.
    return grid()->cellText(column, 0);
}
