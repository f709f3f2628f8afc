/*
 * Holds the behaviour both search windows share, driving the controls handed to it. The
 * constructor routes the box's text and keys, the grid's double click and keys, and the scroll bar
 * into this object, each callback wrapped by guarded. A text change runs the subclass's search in
 * stages and fills the result window, and a failed search schedules suggestions. Scroll codes
 * either move the current row within the window or refill the window from a new first entry. The
 * ResultGrid member keeps the remembered row and the notes line in step, and each path that reads
 * data checks reopenChangedFiles first.
 */
#include "search_ui/search_view.h"

#include "search_ui/grid_keys.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace lumetra {

// results_ is built from grid_ and the other pointers, so it must stay declared after them in the
// class; it keeps a reference to notes, so that list must outlive the view.
SearchView::SearchView(const SearchControls& controls, int visibleRows, const QStringList& notes,
                       bool reselectWhileFocused, QObject* parent)
    : QObject(parent), searchBox_(controls.searchBox), suggestions_(controls.suggestions),
      grid_(controls.grid), scrollBar_(controls.scrollBar), notesLabel_(controls.notesLabel),
      notesText_(controls.notesText),
      results_(grid_, scrollBar_, notesLabel_, notesText_, notes, reselectWhileFocused),
      visibleRows_(visibleRows) {
    connect(searchBox_, &QLineEdit::textChanged, this, guarded([this] { onTextChanged(); }));
    searchBox_->onKeyDown = guarded([this](int key) { onSearchKey(key); });
    grid_->onDblClick = guarded([this] { openChosenRow(); });
    grid_->onKeyDown = guarded([this](int key, Qt::KeyboardModifiers) { onGridKey(key); });
    scrollBar_->onScroll =
        guarded([this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); });
}

bool SearchView::windowVisible() const {
    return grid_->window()->isVisible();
}

int SearchView::fill(int first, const std::function<void(int rows)>& afterRow) {
    results_.empty();
    return readRows(first, visibleRows_, afterRow);
}

void SearchView::fillWithThumb(int first) {
    // After each row, as the rows are read: a fill that reads none leaves the
    // thumb where it was.
    fill(first, [this, first](int) { scrollBar_->setPosition(first - 2); });
}

void SearchView::onTextChanged() {
    const QString text = searchBox_->text();
    if (!takeText(text))
        return;
    // A new text resets the remembered row before any refill.
    results_.setSavedRow(0);
    if (reopenChangedFiles())
        return;
    // With nothing to search, nothing is found.
    if (entryCount() == 0) {
        searchBox_->setNoMatch(!text.isEmpty());
        suggestions_->withdraw();
        return;
    }

    const Found key = findKey(text);
    const bool decided = keyDecides(text);
    if (decided)
        searchBox_->setNoMatch(!text.isEmpty() && !key.found);
    fillWithThumb(key.first);
    // When the key decides, one fill at the key's run is the result. Otherwise the window first
    // shows the run's start, then the scan refines it with a second fill, and the no-match mark
    // comes from the scan alone.
    if (!decided) {
        const Found scanned = scanRun(text);
        searchBox_->setNoMatch(!scanned.found);
        fillWithThumb(scanned.first);
    }
    suggest(text);
}

void SearchView::suggest(const QString& text) {
    if (!searchBox_->noMatch() || !offersSuggestions()) {
        suggestions_->withdraw();
        return;
    }
    // offerLater keeps only the last pending find, so a burst of keystrokes searches suggestions
    // once.
    suggestions_->offerLater(guarded([this, text] { offerSuggestions(text); }));
}

void SearchView::offerSuggestions(const QString& text) {
    // The search may have changed meanwhile: its files, what it searches,
    // its text.
    if (searchBox_->text() != text || !searchBox_->noMatch() || !offersSuggestions())
        return;
    QStringList labels, texts;
    findSuggestions(text, labels, texts);
    suggestions_->offer(labels, texts);
}

void SearchView::onSearchKey(int key) {
    // Escape clears the box, which raises textChanged and so starts a new search. Down moves into
    // the suggestion list when one is shown, and only otherwise moves to the grid.
    if (key == Qt::Key_Escape)
        searchBox_->clear();
    else if (key == Qt::Key_Down && suggestions_->enterFromBox())
        return;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        grid_->setFocus();
}

void SearchView::onGridKey(int key) {
    // Grid keys reach the same scroll() as the bar, so arrows and page keys follow the rules
    // below.
    GridKeys{grid_, searchBox_, [this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); },
             [this] { openChosenRow(); }}
        .keyDown(key);
}

void SearchView::openChosenRow() {
    results_.openRow(onRowChosen);
}

void SearchView::onApplicationActive() {
    results_.activate(windowVisible());
}

void SearchView::endRefill(int thumb, int& scrollPos) {
    scrollBar_->setPosition(thumb);
    scrollPos = thumb;
    results_.showCurrentNote();
}

void SearchView::scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos) {
    onApplicationActive();
    grid_->setFocus();
    // After a reopen, the proposed position gives way to the bar's own, so the thumb does not
    // jump.
    if (reopenChangedFiles()) {
        scrollPos = scrollBar_->position();
        return;
    }
    if (!scrollable())
        return;

    const int end = windowEnd();
    const int visible = visibleRows_;
    const int count = entryCount();
    // Data shorter than a window starts its last page at 0.
    const int lastPage = std::max(count - visible, 0);
    const int row = grid_->row();
    const int lastRow = grid_->rowCount() - 1;
    // During a downward refill this keeps the newest filled row current, so the window ends on the
    // row just reached.
    auto followLastRow = [this](int filled) { grid_->setRow(filled - 1); };

    switch (scrollCode) {
    case ScrollBar::LineDown:
    case ScrollBar::PageDown:
        // With 10 visible rows and entries 20 to 29 shown (end 30) and the last row current,
        // LineDown refills from 21 and PageDown from 30. If the data ends first and fewer than 10
        // rows come back, the window refills from lastPage.
        if (row != lastRow) {
            results_.moveCurrentRow(scrollCode == ScrollBar::LineDown ? row + 1 : lastRow);
            return;
        }
        if (fill(scrollCode == ScrollBar::LineDown ? std::max(end - visible + 1, 0) : end,
                 followLastRow) < visible)
            fill(lastPage, followLastRow);
        endRefill(windowEnd(), scrollPos);
        return;
    case ScrollBar::LineUp:
    case ScrollBar::PageUp: {
        if (row != 0) {
            results_.moveCurrentRow(scrollCode == ScrollBar::LineUp ? row - 1 : 0);
            return;
        }
        // From the entry in row 0, which is end - visible when the window is
        // full; a window cut short by the end of the data holds fewer.
        const int first = end - grid_->rowCount();
        // With entries 20 to 29 shown, LineUp refills from 19 and PageUp from 10; both stop at 0.
        const int s = std::max(scrollCode == ScrollBar::LineUp ? first - 1 : first - visible, 0);
        fill(s);
        endRefill(s, scrollPos);
        return;
    }
    case ScrollBar::ThumbPosition: {
        int s = scrollPos;
        // A thumb released in the first 2% of entries snaps to 0, and in the last 1% to the last
        // entry. With 1000 entries, 15 becomes 0 and 995 becomes 999, whose fill reads one row and
        // so falls back to lastPage 990.
        if (s < count / 50)
            s = 0;
        if (s > count - count / 100)
            s = count - 1;
        if (fill(std::max(s, 0)) < visible) {
            s = lastPage;
            fill(s);
        }
        scrollPos = s;
        // The fill has made row 0 current: the thumb now stands for it.
        results_.rememberRow();
        results_.showCurrentNote();
        return;
    }
    // Nothing refills while the thumb is dragged or the scroll ends.
    case ScrollBar::ThumbTrack:
    case ScrollBar::Top:
    case ScrollBar::Bottom:
    case ScrollBar::EndScroll: // the thumb alone moves
        return;
    }
}

} // namespace lumetra
