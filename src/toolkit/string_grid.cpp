#include "toolkit/string_grid.h"

#include "toolkit/scroll_bar.h"
#include "toolkit/user_action.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace lumetra {

namespace {

constexpr int defaultColWidth = 64;
constexpr int textOffset = 2;
const QColor gridLineColor(192, 192, 192); // silver

// Focus moves between the controls of one window, as opposed to the window
// being activated or deactivated, or a menu or pop-up taking the keyboard for
// a moment.
bool movesWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

void run(const std::function<void()>& handler) {
    if (handler)
        handler();
}

} // namespace

StringGrid::StringGrid(int colCount, QWidget* parent)
    : QWidget(parent), colCount_(colCount), selection_{0, 0, colCount - 1, 0},
      colWidths_(colCount, defaultColWidth) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StringGrid::setRowCount(int count) {
    const int before = rowCount_;
    rowCount_ = std::max(count, 1);
    if (row() >= rowCount_) {
        selection_.top = selection_.bottom = rowCount_ - 1;
    }
    update();
    // Told only while assistive technology listens: building the event looks
    // the grid's interface up, which costs more than the rest of a fill.
    if (rowCount_ != before && QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent change(
            this, rowCount_ > before ? QAccessibleTableModelChangeEvent::RowsInserted
                                     : QAccessibleTableModelChangeEvent::RowsRemoved);
        change.setFirstRow(std::min(before, rowCount_));
        change.setLastRow(std::max(before, rowCount_) - 1);
        change.setFirstColumn(0);
        change.setLastColumn(colCount_ - 1);
        QAccessible::updateAccessibility(&change);
        announceCurrentRow();
    }
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || col >= colCount_ || row < 0 || row >= cells_.size())
        return {};
    return cells_.at(row).at(col);
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || col >= colCount_ || row < 0)
        return;
    while (cells_.size() <= row)
        cells_.append(QStringList(colCount_));
    if (cells_[row][col] == text)
        return;
    cells_[row][col] = text;
    update(cellRect(col, row));
    if (row < rowCount_ && QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(row * colCount_ + col);
        QAccessible::updateAccessibility(&renamed);
        if (row == this->row())
            announceCurrentRow();
    }
}

void StringGrid::setRow(int row) {
    if (row < 0 || row >= rowCount_ || row == this->row())
        return;
    moveCursor(row);
}

void StringGrid::setSelection(GridRect selection) {
    if (selection == selection_)
        return;
    selection_ = selection;
    update();
    announceCurrentRow();
}

void StringGrid::setColumnHeadings(const QList<QWidget*>& headings) {
    headings_ = headings;
}

QWidget* StringGrid::columnHeading(int col) const {
    return headings_.value(col);
}

QString StringGrid::rowDescription(int row) const {
    return onDescribeRow ? onDescribeRow(row) : QString();
}

void StringGrid::activateCurrentRow() {
    QMetaObject::invokeMethod(
        this, [this] { run(onDblClick); }, Qt::QueuedConnection);
}

void StringGrid::announceCurrentRow() {
    if (announcementPending_)
        return;
    announcementPending_ = true;
    QMetaObject::invokeMethod(this, &StringGrid::sendAnnouncement, Qt::QueuedConnection);
}

// The current row's first cell: the focus while the grid has it, the
// selection whether or not; a screen reader reads the row from it.
void StringGrid::sendAnnouncement() {
    announcementPending_ = false;
    const int current = row() * colCount_;
    if (isSelected(0, row())) {
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(current);
        QAccessible::updateAccessibility(&selection);
    }
    if (!hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current);
    QAccessible::updateAccessibility(&focus);
}

void StringGrid::setDefaultRowHeight(int height) {
    rowHeight_ = height;
    update();
}

void StringGrid::setColWidth(int col, int width) {
    colWidths_[col] = width;
    update();
}

void StringGrid::setBackground(const QColor& color) {
    background_ = color;
    update();
}

QRect StringGrid::cellRect(int col, int row) const {
    int x = col; // one grid line before each column but the first
    for (int c = 0; c < col; ++c)
        x += colWidths_.at(c);
    return {x, row * (rowHeight_ + 1), colWidths_.at(col), rowHeight_};
}

int StringGrid::rowAt(QPoint point) const {
    const QRect lastCell = cellRect(colCount_ - 1, rowCount_ - 1);
    if (point.x() < 0 || point.y() < 0 || point.x() > lastCell.right() ||
        point.y() > lastCell.bottom())
        return -1;
    return point.y() / (rowHeight_ + 1);
}

int StringGrid::visibleRowCount() const {
    return std::max(1, (height() + 1) / (rowHeight_ + 1));
}

void StringGrid::moveCursor(int row) {
    setSelection(rowSelection(row));
    run(onClick);
}

bool StringGrid::isSelected(int col, int row) const {
    return col >= selection_.left && col <= selection_.right && row >= selection_.top &&
           row <= selection_.bottom;
}

void StringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    for (int r = 0; r < rowCount_ && cellRect(0, r).top() < height(); ++r) {
        for (int c = 0; c < colCount_; ++c) {
            if (!event->rect().intersects(cellRect(c, r).adjusted(0, 0, 1, 1)))
                continue;
            drawCell(painter, c, r);
            if (onDrawCell)
                onDrawCell(c, r);
        }
    }
    if (hasFocus())
        drawFocusRect(painter);
}

// The cell, its text, and the grid lines to its right and below it.
void StringGrid::drawCell(QPainter& painter, int col, int row) const {
    const QRect rect = cellRect(col, row);
    const bool selected = isSelected(col, row);
    painter.fillRect(rect, selected ? palette().color(QPalette::Highlight) : background_);
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setClipRect(rect);
    painter.drawText(rect.adjusted(textOffset, textOffset, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cell(col, row));
    painter.setClipping(false);
    painter.setPen(gridLineColor);
    painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
    painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
}

// A dotted rectangle around the selected cells of the grid, if any.
void StringGrid::drawFocusRect(QPainter& painter) const {
    const int left = std::max(selection_.left, 0);
    const int right = std::min(selection_.right, colCount_ - 1);
    const int top = std::max(selection_.top, 0);
    const int bottom = std::min(selection_.bottom, rowCount_ - 1);
    if (left > right || top > bottom)
        return;
    const QRect rect = cellRect(left, top).united(cellRect(right, bottom));
    painter.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    announceCurrentRow();
    if (movesWithinWindow(event->reason()))
        run(onEnter);
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (movesWithinWindow(event->reason()))
        run(onExit);
}

int StringGrid::keyTarget(int key) const {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left: // whole-row selection: left and right move between rows
        return row() - 1;
    case Qt::Key_Down:
    case Qt::Key_Right:
        return row() + 1;
    case Qt::Key_PageUp:
        return row() - visibleRowCount();
    case Qt::Key_PageDown:
        return row() + visibleRowCount();
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return rowCount_ - 1;
    default:
        return row();
    }
}

// Tab and Backtab never get here: QWidget::event moves the focus on with them.
// The grid takes every other key, so that no key it gets reaches its window.
void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown)
        onKeyDown(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Copy))
        runHandler([this] { copyRow(); });
    const int target = std::clamp(keyTarget(event->key()), 0, rowCount_ - 1);
    if (target != row())
        moveCursor(target);
    event->accept();
}

void StringGrid::copyRow() const {
    QStringList texts;
    if (onCopyRow) {
        texts = onCopyRow(row());
    } else {
        for (int col = 0; col < colCount_; ++col)
            texts << cell(col, row());
    }
    QGuiApplication::clipboard()->setText(texts.join('\t'));
}

// The press gives the grid the focus (Qt does that for a control that takes
// the focus on a click); the release of a press on a row makes the row under
// the pointer the current row and runs onClick, whether or not it moved.
void StringGrid::mousePressEvent(QMouseEvent* event) {
    clickPending_ = event->button() == Qt::LeftButton && rowAt(event->position().toPoint()) >= 0;
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !clickPending_)
        return;
    clickPending_ = false;
    const int row = rowAt(event->position().toPoint());
    if (row >= 0)
        setSelection(rowSelection(row));
    run(onClick);
}

// The second press of a double click keeps the row of the first click, and
// its release is not a click.
void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    clickPending_ = false;
    if (event->button() == Qt::LeftButton)
        run(onDblClick);
}

// The right button's press has given the grid the focus, as any press does;
// the row under the pointer then becomes the current row as on a click's
// release. Below the last row there is no row to act on.
void StringGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (!onContextMenu) {
        event->ignore();
        return;
    }
    QPoint at = event->pos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const int row = rowAt(at);
        if (row < 0)
            return;
        setSelection(rowSelection(row));
        run(onClick);
    } else {
        at = cellRect(0, row()).center();
    }
    onContextMenu(mapToGlobal(at));
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    if (!wheelBar_) {
        event->ignore();
        return;
    }
    wheelBar_->turnWheel(event->angleDelta().y());
    event->accept();
}

} // namespace lumetra
