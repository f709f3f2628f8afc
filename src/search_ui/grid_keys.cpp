/*
 * Turns a result grid's keys into calls to the window's scroll and sheet callbacks. The target row
 * starts at the current row and is passed by reference, so the scroll callback may adjust it. Keys
 * not listed fall through unchanged.
 */
#include "search_ui/grid_keys.h"

#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <QWidget>

namespace lumetra {

void GridKeys::keyDown(int key) const {
    if (key == Qt::Key_Escape) {
        searchBox->setFocus();
        return;
    }
    int position = grid->row();
    switch (key) {
    case Qt::Key_Down:
        position = grid->row() + 1;
        // On a grid of 8 rows, Down from row 7 aims at row 8 and scrolls a line.
        if (position >= grid->rowCount())
            scroll(ScrollBar::LineDown, position);
        break;
    case Qt::Key_Up:
        position = grid->row() - 1;
        // Up scrolls only from row 0, handing the callback position -1.
        if (grid->row() == 0)
            scroll(ScrollBar::LineUp, position);
        break;
    case Qt::Key_PageDown:
        scroll(ScrollBar::PageDown, position);
        break;
    case Qt::Key_PageUp:
        scroll(ScrollBar::PageUp, position);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openSheet();
        break;
    default:
        break;
    }
}

} // namespace lumetra
