#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace lumetra {

class ScrollBar;
class StringGrid;

// How a result grid, its scroll bar and its notes line behave together: the
// highlighted row only while the grid has the focus, the remembered row while
// it has not, the thumb following the current row, and the notes of the
// current row; the mouse wheel over the grid scrolls it as over the bar.
// Both search windows use it for their grid.
class ResultGrid {
public:
    ResultGrid(StringGrid* grid, ScrollBar* bar, QWidget* noteLabel, QLineEdit* noteEdit,
               int& savedRow, const QStringList& notes);

    // No rows: the row count goes to 0, which leaves one row, and that row
    // shows nothing until an entry is read into it. The cells of the other
    // rows keep their text beyond the row count.
    void empty();

    // The whole current row highlighted.
    void rowSelection(int row);
    // The current row at `row` with nothing highlighted: the selection lies in
    // a column the grid does not have.
    void hiddenSelection(int row, int column);

    // The drawing pass: the notes line and the selection follow the focus.
    // While focused the main grid selects its current row again; the street
    // grid leaves its selection as it is.
    void drawCell(bool reselectWhileFocused);
    void enter();
    void exit();
    // The thumb moves by the change of row since it was last synchronised.
    void click();
    void showNote(const QString& text);
    // The application became active again (or a scroll operation begins).
    void activate(bool windowVisible, int hiddenColumn);

    // The notes entry of the current row; empty when there is none.
    QString currentNote() const;

private:
    void setNotesVisible(bool visible);

    StringGrid* grid_;
    ScrollBar* bar_;
    QWidget* noteLabel_;
    QLineEdit* noteEdit_;
    int& savedRow_;
    const QStringList& notes_;
};

} // namespace lumetra
