/*
 * Turns a key pressed in the grid into a move, a scroll or the opening of the detail sheet.
 */
#include "grid_keys.h"

#include "string_grid.h"

#include <QWidget>

namespace lumetra {

void GridKeys::keyDown(int key) const {
    // Escape returns to the search box and leaves position as it was.
    if (key == Qt::Key_Escape) {
        searchBox->setFocus();
        return;
    }
    position = grid->row();
    switch (key) {
    case Qt::Key_Down:
        position = grid->row() + 1;
        // On a grid of 10 rows, Down on row 9 gives position 10, which asks scroll for code 1.
        if (position >= grid->rowCount())
            scroll(1, position);
        break;
    case Qt::Key_Up:
        position = grid->row() - 1;
        // Up on row 0 leaves position at -1 and asks scroll for code 0.
        if (grid->row() == 0)
            scroll(0, position);
        break;
    case Qt::Key_PageDown:
        scroll(3, position);
        break;
    case Qt::Key_PageUp:
        scroll(2, position);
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
