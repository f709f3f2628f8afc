// The street window's result scrolling: the scroll bar's codes, which the
// grid's keys use too.
#include "search_ui/result_grid.h"
#include "streets/tzone.h"

#include "streets/zonec_state.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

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

void TZone::ScrollBar2Scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos) {
    ApplicationActivate();
    StringGrid2->setFocus();
    // Before any city has been opened there is nothing to scroll through.
    if (!s_.streets.isOpen())
        return;
    if (reopenChangedCity()) {
        scrollPos = ScrollBar2->position();
        return;
    }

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
    case ScrollBar::LineDown:
    case ScrollBar::PageDown:
        if (row < lastRow) {
            moveTo(scrollCode == ScrollBar::LineDown ? row + 1 : lastRow);
            return;
        }
        if (reRead(scrollCode == ScrollBar::LineDown ? std::max(P - V + 1, 0) : P, true) < V)
            reRead(lastPage, true);
        ScrollBar2->setPosition(s_.StreetTopRecord);
        scrollPos = s_.StreetTopRecord;
        ShowNote(grid_->currentNote());
        return;
    case ScrollBar::LineUp:
    case ScrollBar::PageUp: {
        if (row > 0) {
            moveTo(scrollCode == ScrollBar::LineUp ? row - 1 : 0);
            return;
        }
        // From the street in row 0, which is P - V when the window is full;
        // a window cut short by the end of the file holds fewer.
        const int first = P - StringGrid2->rowCount();
        int rows =
            reRead(std::max(scrollCode == ScrollBar::LineUp ? first - 1 : first - V, 0), false);
        scrollPos = s_.StreetTopRecord - rows;
        ScrollBar2->setPosition(scrollPos);
        ShowNote(grid_->currentNote());
        return;
    }
    case ScrollBar::ThumbPosition:
        if (scrollPos < N / 50)
            scrollPos = 0;
        if (scrollPos > N - N / 100)
            scrollPos = N - 1;
        if (reRead(std::max(scrollPos, 0), false) < V) {
            scrollPos = lastPage;
            reRead(scrollPos, false);
        }
        ScrollBar2->setPosition(s_.StreetTopRecord);
        // The re-read has made row 0 current: the bar now stands for it.
        s_.StreetSavedRow = StringGrid2->row();
        ShowNote(grid_->currentNote());
        return;
    case ScrollBar::ThumbTrack:
    case ScrollBar::Top:
    case ScrollBar::Bottom:
    case ScrollBar::EndScroll: // the thumb alone moves
        return;
    }
}

} // namespace lumetra
