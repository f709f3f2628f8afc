/*
 * Exposes a StringGrid to assistive technology as a table. A factory installed with Qt creates a
 * GridAccessible for each grid. That interface makes a CellAccessible for each cell on first
 * request, registers it with QAccessible, caches its id under row * columns + column, and deletes
 * them all when it goes. Cells are not QObjects: they read everything from the grid when asked and
 * return empty values once the grid is gone. Selection is read cell by cell from the grid's own
 * isSelected.
 */
#include "toolkit/grid_accessible.h"

#include "toolkit/string_grid.h"

#include <QPointer>
#include <QWindow>

namespace lumetra {
namespace {

// A cell of a grid, at its row and column; valid while the row is one of the
// grid's rows.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(StringGrid* grid, int row, int column)
        : grid_(grid), row_(row), column_(column) {}

    // A cell stays valid only while its row exists; its column is not checked again.
    bool isValid() const override { return grid_ && row_ < grid_->rowCount(); }
    // No QObject stands behind a cell, so Qt cannot find a cell through an object; the grid's
    // cache is how a cell is found again.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The cell's text as its name; the row's description (its notes) as
    // the description, read after the row.
    QString text(QAccessible::Text t) const override {
        if (!grid_)
            return {};
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Value:
            return grid_->cell(column_, row_);
        case QAccessible::Description:
            return grid_->rowDescription(row_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!grid_)
            return {};
        const QRect cell = grid_->cellRect(column_, row_);
        return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!grid_)
            return state;
        state.readOnly = true;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // Only column 0 of the current row reports the focus, which matches
        // GridAccessible::focusChild.
        state.focused = grid_->hasFocus() && row_ == grid_->row() && column_ == 0;
        const QRect cell = grid_->cellRect(column_, row_);
        // A cell whose top is at or below the grid's bottom edge counts as invisible, as does
        // every cell of a hidden grid.
        state.invisible = !grid_->isVisible() || cell.top() >= grid_->height();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return grid_ && grid_->isSelected(column_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // The column's heading widget, when the grid has one, serves as the header cell.
        QWidget* heading = grid_ ? grid_->columnHeading(column_) : nullptr;
        if (QAccessibleInterface* header = QAccessible::queryAccessibleInterface(heading))
            return {header};
        return {};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<StringGrid> grid_;
    int row_;
    int column_;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    // The class name must be exactly StringGrid's, and the object must also cast to it.
    if (className == QLatin1String(StringGrid::staticMetaObject.className()))
        if (auto* grid = qobject_cast<StringGrid*>(object))
            return new GridAccessible(grid);
    return nullptr;
}

} // namespace

GridAccessible::GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // QAccessible holds the registered cells, so they are freed here through their ids.
    for (QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
}

void GridAccessible::install() {
    QAccessible::installFactory(gridFactory);
}

StringGrid* GridAccessible::grid() const {
    return static_cast<StringGrid*>(widget());
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    const StringGrid* g = grid();
    if (row < 0 || row >= g->rowCount() || column < 0 || column >= g->colCount())
        return nullptr;
    // With 3 columns, row 2 column 1 has key 7; the key depends on the column count at the time of
    // the call.
    const int index = row * g->colCount() + column;
    if (auto found = cells_.constFind(index); found != cells_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* cell = new CellAccessible(grid(), row, column);
    // Each cell is made once; later requests with the same key get the registered interface back
    // through its id.
    cells_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const int columns = grid()->colCount();
    // Child indices run row by row: with 3 columns, index 7 is row 2 column 1, and indices past
    // the last row get nullptr from cellAt.
    return index < 0 ? nullptr : cellAt(index / columns, index % columns);
}

int GridAccessible::childCount() const {
    return grid()->rowCount() * grid()->colCount();
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Qt asks its interfaces for their other interfaces through non-const
    // calls that change nothing.
    auto* other = const_cast<QAccessibleInterface*>(child);
    const QAccessibleTableCellInterface* cell = other ? other->tableCellInterface() : nullptr;
    // A cell's parent() is the interface Qt keeps for its grid, so a cell of another grid compares
    // unequal and gets -1.
    if (!cell || other->parent() != this)
        return -1;
    return cell->rowIndex() * grid()->colCount() + cell->columnIndex();
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    const StringGrid* g = grid();
    // x and y are screen coordinates; rowAt and cellRect work in the grid's own coordinates.
    const QPoint at = g->mapFromGlobal(QPoint(x, y));
    const int row = g->rowAt(at);
    if (row < 0)
        return nullptr;
    for (int column = 0; column < g->colCount(); ++column)
        if (g->cellRect(column, row).adjusted(0, 0, 1, 1).contains(at))
            return cellAt(row, column);
    return nullptr;
}

QAccessibleInterface* GridAccessible::focusChild() const {
    // While the grid does not have the focus, no cell is the focus child.
    return grid()->hasFocus() ? cellAt(grid()->row(), 0) : nullptr;
}

QStringList GridAccessible::actionNames() const {
    return QStringList{QAccessibleActionInterface::pressAction()} +
           QAccessibleWidget::actionNames();
}

void GridAccessible::doAction(const QString& actionName) {
    // Press activates the grid's current row, whichever cell the request came through.
    if (actionName == QAccessibleActionInterface::pressAction())
        grid()->activateCurrentRow();
    else
        QAccessibleWidget::doAction(actionName);
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const StringGrid* g = grid();
    // Walks every cell, so the cost grows with rows times columns; selectedCellCount builds the
    // same list only to count it.
    for (int row = 0; row < g->rowCount(); ++row)
        for (int column = 0; column < g->colCount(); ++column)
            if (g->isSelected(column, row))
                cells << cellAt(row, column);
    return cells;
}

int GridAccessible::selectedCellCount() const {
    return int(selectedCells().size());
}

QString GridAccessible::columnDescription(int column) const {
    // The column's description is its heading widget's accessible name; a column without a heading
    // gives an empty text.
    QWidget* heading = grid()->columnHeading(column);
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(heading);
    return header ? header->text(QAccessible::Name) : QString();
}

// The row's texts as a screen reader reads them, its notes last; empty
// cells are left out.
QString GridAccessible::rowDescription(int row) const {
    const StringGrid* g = grid();
    QStringList parts;
    for (int column = 0; column < g->colCount(); ++column)
        parts << g->cell(column, row);
    parts << g->rowDescription(row);
    // Cells "Roma", "" and "Via Po" with no notes give "Roma, Via Po".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    for (int row = 0; row < grid()->rowCount(); ++row)
        if (isRowSelected(row))
            rows << row;
    return rows;
}

int GridAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

bool GridAccessible::isRowSelected(int row) const {
    const StringGrid* g = grid();
    if (row < 0 || row >= g->rowCount())
        return false;
    // A row counts as selected only when every one of its cells is selected.
    for (int column = 0; column < g->colCount(); ++column)
        if (!g->isSelected(column, row))
            return false;
    return true;
}

// Whole rows are selected, never columns, but for a grid of one row.
QList<int> GridAccessible::selectedColumns() const {
    QList<int> columns;
    for (int column = 0; column < grid()->colCount(); ++column)
        if (isColumnSelected(column))
            columns << column;
    return columns;
}

int GridAccessible::selectedColumnCount() const {
    return int(selectedColumns().size());
}

bool GridAccessible::isColumnSelected(int column) const {
    const StringGrid* g = grid();
    for (int row = 0; row < g->rowCount(); ++row)
        if (!g->isSelected(column, row))
            return false;
    // An in-range column counts as selected only when the cell in that column is selected on every
    // row.
    return column >= 0 && column < g->colCount();
}

int GridAccessible::columnCount() const {
    return grid()->colCount();
}

int GridAccessible::rowCount() const {
    return grid()->rowCount();
}

} // namespace lumetra
