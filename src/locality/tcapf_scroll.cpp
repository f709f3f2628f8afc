// The main window's result scrolling: the scroll bar's codes, which the grid's
// keys use too.
#include "app/capc_state.h"
#include "app/tcapf.h"
#include "search_ui/result_grid.h"

#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <algorithm>

namespace lumetra {

void TCapF::ScrollBar1Scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos) {
    AppOnActivate();
    StringGrid1->setFocus();
    if (reopenChangedSet()) {
        scrollPos = ScrollBar1->position();
        return;
    }
    // With no mode loaded there is nothing to scroll through.
    if (s_.RecordCount == 0)
        return;

    const int F = s_.TopRecord;
    const int V = s_.VisibleRows;
    const int N = s_.RecordCount;
    // Orderings shorter than a window start their last page at 0.
    const int lastPage = std::max(N - V, 0);
    const int row = StringGrid1->row();
    const int lastRow = StringGrid1->rowCount() - 1;
    auto followLastRow = [this](int filled) { StringGrid1->setRow(filled - 1); };
    auto moveTo = [this](int newRow) {
        StringGrid1->setRow(newRow);
        ShowNote(grid_->currentNote());
    };

    switch (scrollCode) {
    case ScrollBar::LineDown:
    case ScrollBar::PageDown:
        if (row != lastRow) {
            moveTo(scrollCode == ScrollBar::LineDown ? row + 1 : lastRow);
            return;
        }
        if (WindowFill(scrollCode == ScrollBar::LineDown ? std::max(F - V + 1, 0) : F,
                       followLastRow) < V)
            WindowFill(lastPage, followLastRow);
        ScrollBar1->setPosition(s_.TopRecord);
        scrollPos = s_.TopRecord;
        ShowNote(grid_->currentNote());
        return;
    case ScrollBar::LineUp:
    case ScrollBar::PageUp: {
        if (row != 0) {
            moveTo(scrollCode == ScrollBar::LineUp ? row - 1 : 0);
            return;
        }
        // From the entry in row 0, which is F - V when the window is full;
        // a window cut short by the end of the ordering holds fewer.
        const int first = F - StringGrid1->rowCount();
        int s = std::max(scrollCode == ScrollBar::LineUp ? first - 1 : first - V, 0);
        WindowFill(s);
        ScrollBar1->setPosition(s);
        scrollPos = s;
        ShowNote(grid_->currentNote());
        return;
    }
    case ScrollBar::ThumbPosition: {
        int s = scrollPos;
        if (s < N / 50)
            s = 0;
        if (s > N - N / 100)
            s = N - 1;
        if (WindowFill(s) < V) {
            s = lastPage;
            WindowFill(s);
        }
        scrollPos = s;
        // The fill has made row 0 current: the thumb now stands for it.
        s_.SavedRow = StringGrid1->row();
        ShowNote(grid_->currentNote());
        return;
    }
    case ScrollBar::ThumbTrack:
    case ScrollBar::Top:
    case ScrollBar::Bottom:
    case ScrollBar::EndScroll: // the thumb alone moves
        return;
    }
}

} // namespace lumetra
