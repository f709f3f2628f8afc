#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace lumetra {

class StringGrid;

// A string grid as assistive technology sees it: a table of the grid's rows
// (its row count) and columns, each cell a child with its text, the column
// headings as the columns' headers, the selected row's cells selected and,
// while the grid has the focus, the current row's first cell focused. Its
// default action opens the current row, as Enter and a double click do.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid);
    ~GridAccessible() override;

    // Makes assistive technology use this interface for every string grid.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The grid selects its rows itself: by the keys and the mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    StringGrid* grid() const;

private:
    // The interfaces of the cells, made as they are asked for and kept,
    // registered, for the life of the grid's: a cell beyond the row count
    // is no longer valid.
    mutable QHash<int, QAccessible::Id> cells_; // by child index
};

} // namespace lumetra
