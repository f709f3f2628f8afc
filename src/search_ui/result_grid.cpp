/*
 * Ties a StringGrid to its scroll bar and notes line, keeping a saved row across focus changes.
 * The constructor hooks the grid's click, enter, exit and draw callbacks. Exit saves the row,
 * enter reselects it, and each cell drawn refreshes the notes from the current row. While the grid
 * lacks focus, the selection is moved onto a single cell that no grid has, so no row looks
 * selected. notes_ is indexed by row, and a row past its end has no note.
 */
#include "search_ui/result_grid.h"

#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include <stdexcept>
#include <string>

namespace lumetra {
namespace {

// The column where the drawing pass hides the selection: neither grid has it.
constexpr int kDrawingHiddenColumn = 3;

} // namespace

ResultGrid::ResultGrid(StringGrid* grid, ScrollBar* bar, QWidget* noteLabel, QLineEdit* noteEdit,
                       const QStringList& notes, bool reselectWhileFocused)
    : grid_(grid), bar_(bar), noteLabel_(noteLabel), noteEdit_(noteEdit), notes_(notes),
      reselectWhileFocused_(reselectWhileFocused) {
    grid_->setWheelBar(bar_);
    // These lambdas capture this, so this object must outlive any call the grid makes to them.
    grid_->onClick = guarded([this] { click(); });
    grid_->onEnter = guarded([this] { enter(); });
    grid_->onExit = guarded([this] { exit(); });
    grid_->onDrawCell = guarded([this](int, int) { drawCell(); });
    // A screen reader reads a row's notes after its cells.
    grid_->onDescribeRow = [this](int row) { return notes_.value(row); };
}

void ResultGrid::rememberRow() {
    savedRow_ = grid_->row();
}

void ResultGrid::empty() {
    grid_->setRowCount(0);
    // Row 0's cells are cleared as well, so no old text remains there.
    for (int col = 0; col < grid_->colCount(); ++col)
        grid_->setCell(col, 0, QString());
}

void ResultGrid::rowSelection(int row) {
    // The selection spans every column of the one row, from 0 to colCount() - 1.
    grid_->setSelection({0, row, grid_->colCount() - 1, row});
}

void ResultGrid::hiddenSelection(int row, int column) {
    grid_->setSelection({column, row, column, row});
}

void ResultGrid::offerMenu(std::function<QString(int row)> codeOf,
                           std::function<void()> openSheet) {
    // The menu is parented to the grid, so it is deleted with it.
    auto* menu = new QMenu(grid_);
    auto item = [menu](const char* name, const char* text) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(name);
        return action;
    };
    QAction* copy = item("Copia", "Copia");
    // Shown beside the item, so that the menu teaches the key.
    copy->setShortcut(QKeySequence::Copy);
    // With a widget context, Ctrl+C copies only while the grid has focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QAction* copyCode = item("CopiaCAP", "Copia C.A.P.");
    QAction* details = item("Dettagli", "Dettagli");
    StringGrid* grid = grid_;
    QObject::connect(copy, &QAction::triggered, grid, guarded([grid] { grid->copyRow(); }));
    QObject::connect(copyCode, &QAction::triggered, grid, guarded([grid, codeOf] {
                         QGuiApplication::clipboard()->setText(codeOf(grid->row()));
                     }));
    QObject::connect(details, &QAction::triggered, grid, guarded(std::move(openSheet)));
    grid_->onContextMenu = guarded([menu, copyCode, grid, codeOf = std::move(codeOf)](QPoint at) {
        // The menu is enabled afresh on each opening, for the row current at that moment; a row
        // whose code is empty greys out "Copia C.A.P.".
        copyCode->setEnabled(!codeOf(grid->row()).isEmpty());
        menu->popup(at);
    });
}

QString ResultGrid::currentNote() const {
    int row = grid_->row();
    // Row -1 or a row past notes_ gives an empty note, which hides the notes line.
    return row >= 0 && row < notes_.size() ? notes_[row] : QString();
}

void ResultGrid::setNotesVisible(bool visible) {
    noteLabel_->setVisible(visible);
    noteEdit_->setVisible(visible);
}

void ResultGrid::drawCell() {
    QString note = currentNote();
    bool focused = grid_->hasFocus();
    setNotesVisible(!note.isEmpty() && focused);
    // Setting the text only on a change stops every cell drawn from resetting the edit's text.
    if (noteEdit_->text() != note)
        noteEdit_->setText(note);
    if (!focused)
        hiddenSelection(savedRow_, kDrawingHiddenColumn);
    else if (reselectWhileFocused_)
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
    // The bar moves as far as the click moved the row: from saved row 2 to row 5, the position
    // gains 3.
    bar_->setPosition(bar_->position() + (grid_->row() - savedRow_));
    savedRow_ = grid_->row();
}

void ResultGrid::showNote(const QString& text) {
    setNotesVisible(!text.isEmpty());
    noteEdit_->setText(text);
}

void ResultGrid::showCurrentNote() {
    showNote(currentNote());
}

void ResultGrid::moveCurrentRow(int row) {
    grid_->setRow(row);
    showCurrentNote();
}

void ResultGrid::openRow(const std::function<void(int row)>& open) {
    rememberRow();
    // The destructor restores the row selection when openRow returns, even if open throws. A null
    // pointer, used when the grid reselects while focused, turns this off.
    struct Reselect {
        ResultGrid* results;
        ~Reselect() {
            if (results)
                results->rowSelection(results->savedRow_);
        }
    } reselect{reselectWhileFocused_ ? nullptr : this};
    if (open)
        open(grid_->row());
}

void ResultGrid::activate(bool windowVisible) {
    if (!windowVisible)
        return;
    if (!grid_->hasFocus())
        hiddenSelection(savedRow_, grid_->colCount());
    else
        rowSelection(grid_->row());
}

const QString& rowEntry(const QStringList& list, int row) {
    // A negative or too-large row throws, with the row number in the message, instead of reading
    // out of range.
    if (row < 0 || row >= list.size())
        throw std::out_of_range("Indice di lista fuori dai limiti (" + std::to_string(row) + ")");
    return list[row];
}

} // namespace lumetra
