// The street window's result scrolling: the scroll bar's codes, which the
// grid's keys use too.
#include "streets/tzone.h"

#include "scroll_bar.h"
#include "streets/zonec_state.h"
#include "string_grid.h"

#include <algorithm>

namespace lumetra {

int TZone::reRead(int s, bool follow) {
    clearRows();
    s_.StreetTopRecord = s;
    s_.streets.seek(s);
    int rows = 0;
    while (rows < s_.StreetVisibleRows && s_.StreetTopRecord < s_.StreetCount) {
        ++s_.StreetTopRecord;
        readRow(rows, rows + 1);
        if (follow)
            StringGrid2->setRow(rows);
        ++rows;
    }
    return rows;
}

void TZone::ScrollBar2Scroll(int scrollCode, int& scrollPos) {
    ApplicationActivate();
    StringGrid2->setFocus();
    // Before any city has been opened there is nothing to scroll through.
    if (!s_.streets.isOpen())
        return;

    const int V = s_.StreetVisibleRows;
    const int N = s_.StreetCount;
    const int P = s_.streets.position();
    // A city shorter than a window starts its last page at 0.
    const int lastPage = std::max(N - V, 0);
    const int row = StringGrid2->row();
    const int lastRow = StringGrid2->rowCount() - 1;
    auto moveTo = [this](int newRow) {
        StringGrid2->setRow(newRow);
        ShowNote(grid_->currentNote());
    };

    switch (scrollCode) {
    case 1: // line down
    case 3: // page down
        if (row < lastRow) {
            moveTo(scrollCode == 1 ? row + 1 : lastRow);
            return;
        }
        if (reRead(scrollCode == 1 ? std::max(P - V + 1, 0) : P, true) < V)
            reRead(lastPage, true);
        ScrollBar2->setPosition(s_.StreetTopRecord);
        scrollPos = s_.StreetTopRecord;
        ShowNote(grid_->currentNote());
        return;
    case 0:   // line up
    case 2: { // page up
        if (row > 0) {
            moveTo(scrollCode == 0 ? row - 1 : 0);
            return;
        }
        int rows = reRead(std::max(scrollCode == 0 ? P - V - 1 : P - 2 * V, 0), false);
        scrollPos = s_.StreetTopRecord - rows;
        ScrollBar2->setPosition(scrollPos);
        ShowNote(grid_->currentNote());
        return;
    }
    case 4: // thumb released
        if (scrollPos < N / 50)
            scrollPos = 0;
        if (scrollPos > N - N / 100)
            scrollPos = N - 1;
        if (reRead(std::max(scrollPos, 0), false) < V) {
            scrollPos = lastPage;
            reRead(scrollPos, false);
        }
        ScrollBar2->setPosition(s_.StreetTopRecord);
        ShowNote(grid_->currentNote());
        return;
    default: // dragging, top, bottom, end of scroll: the thumb alone moves
        return;
    }
}

} // namespace lumetra
