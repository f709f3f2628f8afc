#include "search_ui/result_grid.h"

#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <QLineEdit>

namespace lumetra {

ResultGrid::ResultGrid(StringGrid* grid, ScrollBar* bar, QWidget* noteLabel, QLineEdit* noteEdit,
                       int& savedRow, const QStringList& notes)
    : grid_(grid), bar_(bar), noteLabel_(noteLabel), noteEdit_(noteEdit), savedRow_(savedRow),
      notes_(notes) {
    grid_->setWheelBar(bar_);
}

void ResultGrid::empty() {
    grid_->setRowCount(0);
    for (int col = 0; col < grid_->colCount(); ++col)
        grid_->setCell(col, 0, QString());
}

void ResultGrid::rowSelection(int row) {
    grid_->setSelection({0, row, grid_->colCount() - 1, row});
}

void ResultGrid::hiddenSelection(int row, int column) {
    grid_->setSelection({column, row, column, row});
}

QString ResultGrid::currentNote() const {
    int row = grid_->row();
    return row >= 0 && row < notes_.size() ? notes_[row] : QString();
}

void ResultGrid::setNotesVisible(bool visible) {
    noteLabel_->setVisible(visible);
    noteEdit_->setVisible(visible);
}

void ResultGrid::drawCell(bool reselectWhileFocused) {
    QString note = currentNote();
    bool focused = grid_->hasFocus();
    setNotesVisible(!note.isEmpty() && focused);
    if (noteEdit_->text() != note)
        noteEdit_->setText(note);
    if (!focused)
        hiddenSelection(savedRow_, 3);
    else if (reselectWhileFocused)
        rowSelection(grid_->row());
}

void ResultGrid::enter() {
    rowSelection(savedRow_);
}

void ResultGrid::exit() {
    savedRow_ = grid_->row();
    setNotesVisible(false);
}

void ResultGrid::click() {
    bar_->setPosition(bar_->position() + (grid_->row() - savedRow_));
    savedRow_ = grid_->row();
}

void ResultGrid::showNote(const QString& text) {
    setNotesVisible(!text.isEmpty());
    noteEdit_->setText(text);
}

void ResultGrid::activate(bool windowVisible, int hiddenColumn) {
    if (!windowVisible)
        return;
    if (!grid_->hasFocus())
        hiddenSelection(savedRow_, hiddenColumn);
    else
        rowSelection(grid_->row());
}

} // namespace lumetra
