#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CalendarGrid;

// The calendar grid as a screen reader walks it: a table of seven columns, a header row of
// weekday names and six week rows of day cells, the shown day selected. Its description is the
// shown date in words.
class CalendarGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit CalendarGridAccessible(CalendarGrid *grid);
    ~CalendarGridAccessible() override;

    CalendarGrid *grid() const;

    QString text(QAccessible::Text type) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // The user chooses a day with the keys or the mouse; a reader only reads.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

private:
    mutable QHash<int, QAccessible::Id> m_cells;
};
