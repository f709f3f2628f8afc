#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace lumetra {

class ScrollBar;

// A selection rectangle in cells; the current row is its bottom row.
struct GridRect {
    int left, top, right, bottom;
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

// A grid of text cells that selects whole rows, with no fixed rows or columns,
// no scroll bars of its own and no border. It keeps the rules of the original
// toolkit's string grid that the windows rely on:
// - a row count of 0 is taken as 1, and cells keep their text beyond the
//   row count;
// - every move of the cursor (click, key movement, a program setting of a
//   different current row) runs onClick; setting the selection or the row
//   count does not;
// - the selection may name a column the grid does not have, which hides it;
// - onDrawCell runs after each painted cell and may change the selection:
//   setting the selection it already has does not repaint.
// Like the lists of today's desktops, the mouse wheel over it turns its scroll
// bar's wheel, Ctrl+C copies the current row, and a right click on a row
// makes it the current row, as a click does, and asks for its context menu.
// To assistive technology it is a table (toolkit/grid_accessible.h): its
// rows and cells, the column headings the window shows above it, the current
// row as the selection and, while the grid has the focus, its first cell as
// the focus, told once for each move of the cursor or change of the current
// row's texts.
class StringGrid : public QWidget {
    Q_OBJECT

public:
    explicit StringGrid(int colCount, QWidget* parent = nullptr);

    int colCount() const { return colCount_; }
    int rowCount() const { return rowCount_; }
    // 0 or less gives 1 row. A current row beyond the new count moves to the
    // last row, without onClick.
    void setRowCount(int count);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int row() const { return selection_.bottom; }
    // Moves the cursor to row and runs onClick if row is another row of the
    // grid; otherwise does nothing.
    void setRow(int row);

    GridRect selection() const { return selection_; }
    // Taken as given; makes its bottom row the current row; never runs onClick.
    void setSelection(GridRect selection);

    int defaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int height);
    int colWidth(int col) const { return colWidths_.at(col); }
    void setColWidth(int col, int width);
    QColor background() const { return background_; }
    void setBackground(const QColor& color);

    // Where a cell is drawn; cells are separated by 1-pixel grid lines.
    QRect cellRect(int col, int row) const;
    // The row of the cell at point, or -1 where there is no cell of the grid.
    int rowAt(QPoint point) const;
    // Rows fully visible in the grid's height, at least 1: a page.
    int visibleRowCount() const;

    // Puts the current row on the clipboard, as Ctrl+C does.
    void copyRow() const;

    // The scroll bar that the mouse wheel over the grid turns; none at first.
    void setWheelBar(ScrollBar* bar) { wheelBar_ = bar; }

    // The controls that head the columns, one per column, as the window lays
    // them out above the grid: assistive technology reads their texts as the
    // columns' headers.
    void setColumnHeadings(const QList<QWidget*>& headings);
    QWidget* columnHeading(int col) const;
    // Whether a cell is in the selection, drawn highlighted.
    bool isSelected(int col, int row) const;
    // What assistive technology reads after a row's cells (its notes); empty
    // when unset.
    QString rowDescription(int row) const;
    // Opens the current row as a double click does, once the event that asks
    // for it has been handled: the default action of assistive technology.
    void activateCurrentRow();

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onEnter; // the focus came from another control of the window
    std::function<void()> onExit;  // the focus went to another control of the window
    std::function<void(int col, int row)> onDrawCell;
    // Runs for each key press before the grid's own movement; it cannot
    // consume the key. key is a Qt::Key value.
    std::function<void(int key, Qt::KeyboardModifiers modifiers)> onKeyDown;
    // The texts that Ctrl+C puts on the clipboard for a row, as one line with
    // a tab between them; when unset, the row's cells.
    std::function<QStringList(int row)> onCopyRow;
    // The context menu asked for, at a point of the screen: a right click on
    // a row (once the row is the current one), or the menu key on the
    // current row. Without it the grid has no context menu.
    std::function<void(QPoint globalPos)> onContextMenu;
    // What rowDescription() gives for a row.
    std::function<QString(int row)> onDescribeRow;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GridRect rowSelection(int row) const { return {0, row, colCount_ - 1, row}; }
    void moveCursor(int row);
    int keyTarget(int key) const;
    void drawCell(QPainter& painter, int col, int row) const;
    void drawFocusRect(QPainter& painter) const;
    // Tells assistive technology about the current row once the event being
    // handled is done: one announcement for all the changes it makes.
    void announceCurrentRow();
    void sendAnnouncement();

    int colCount_;
    int rowCount_ = 1;
    QList<QStringList> cells_;
    GridRect selection_;
    QList<int> colWidths_;
    int rowHeight_ = 24;
    QColor background_{0, 255, 255};
    bool clickPending_ = false;
    ScrollBar* wheelBar_ = nullptr;
    QList<QWidget*> headings_;
    bool announcementPending_ = false;
};

} // namespace lumetra
