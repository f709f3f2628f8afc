#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace lumetra {

class ScrollBar;
class StringGrid;

// How a result grid, its scroll bar and its notes line behave together: the
// highlighted row only while the grid has the focus, the remembered row while
// it has not, the thumb following the current row, and the notes of the
// current row; the mouse wheel over the grid scrolls it as over the bar.
// Both search windows use it for their grid: it takes over the grid's click,
// focus and drawing hooks, and describes each row by its notes.
class ResultGrid {
public:
    // notes: the notes of each row, kept by the window's search beside the
    // grid's rows. reselectWhileFocused: the drawing pass selects the current
    // row again while the grid has the focus (the main grid; the street grid
    // leaves its selection as it is).
    ResultGrid(StringGrid* grid, ScrollBar* bar, QWidget* noteLabel, QLineEdit* noteEdit,
               const QStringList& notes, bool reselectWhileFocused);

    // The row the thumb was last synchronised with, and the current row while
    // the grid has no focus.
    int savedRow() const { return savedRow_; }
    void setSavedRow(int row) { savedRow_ = row; }
    // The current row becomes the remembered one.
    void rememberRow();

    // No rows: the row count goes to 0, which leaves one row, and that row
    // shows nothing until an entry is read into it. The cells of the other
    // rows keep their text beyond the row count.
    void empty();

    // The whole remembered row highlighted, as when the grid gets the focus.
    void enter();
    // The whole given row highlighted.
    void rowSelection(int row);
    void showNote(const QString& text);
    // The notes line shows the current row's notes.
    void showCurrentNote();
    // The current row moves to row within the window, and the notes line
    // follows it.
    void moveCurrentRow(int row);
    // Enter or a double click on the current row: it becomes the remembered
    // row and open shows its sheet. A grid whose drawing pass leaves its
    // selection as it is (reselectWhileFocused false) highlights the row
    // again once open returns, however it ends.
    void openRow(const std::function<void(int row)>& open);
    // The grid's context menu, for the row right-clicked: "Copia" copies it
    // as Ctrl+C does, "Copia C.A.P." copies its postal code alone (codeOf;
    // disabled for a row without one), "Dettagli" opens its sheet as Enter
    // does (openSheet).
    void offerMenu(std::function<QString(int row)> codeOf, std::function<void()> openSheet);

    // The notes entry of the current row; empty when there is none.
    QString currentNote() const;
    // The application became active again (or a scroll operation begins):
    // without the focus, the selection hides in the column just past the
    // grid's last one.
    void activate(bool windowVisible);

private:
    // The current row at `row` with nothing highlighted: the selection lies in
    // a column the grid does not have.
    void hiddenSelection(int row, int column);
    // The drawing pass: the notes line and the selection follow the focus;
    // without the focus the selection hides in column 3, which neither grid
    // has.
    void drawCell();
    void exit();
    // The thumb moves by the change of row since it was last synchronised.
    void click();
    void setNotesVisible(bool visible);

    StringGrid* grid_;
    ScrollBar* bar_;
    QWidget* noteLabel_;
    QLineEdit* noteEdit_;
    const QStringList& notes_;
    bool reselectWhileFocused_;
    int savedRow_ = 0;
};

// Entry `row` of a list kept parallel to a result grid's rows; an error when
// the result window has no such row.
const QString& rowEntry(const QStringList& list, int row);

} // namespace lumetra
