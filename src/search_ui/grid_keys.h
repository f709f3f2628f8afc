#pragma once

#include "toolkit/scroll_bar.h"

#include <functional>

class QWidget;

namespace lumetra {

class StringGrid;

// What a result grid's keys do before the grid's own cursor movement: Down on
// the last row and Up on row 0 scroll by a line, PgDn and PgUp by a page,
// Enter opens the current row's sheet, Esc returns to the search box. The
// modifiers make no difference and the key is never consumed.
struct GridKeys {
    StringGrid* grid;
    QWidget* searchBox;
    // The window's scroll operation, handed the row the key aims at as its
    // position.
    std::function<void(ScrollBar::ScrollCode code, int& pos)> scroll;
    std::function<void()> openSheet;

    void keyDown(int key) const;
};

} // namespace lumetra
