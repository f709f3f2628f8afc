#include "locality/locality_view.h"

#include "common/io_error.h"
#include "locality/locality_search.h"
#include "search_ui/grid_keys.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <exception>

namespace lumetra {
namespace {

const char* const kDataChanged =
    "I file dei dati sono stati cambiati mentre Lumetra era aperto.\rLumetra li ha riaperti: la "
    "ricerca riparte dall'inizio.";

} // namespace

LocalityView::LocalityView(LocalitySearch& search, const LocalityControls& controls,
                           QObject* parent)
    : QObject(parent), search_(search), searchBox_(controls.searchBox),
      suggestions_(controls.suggestions), searchCaption_(controls.searchCaption),
      grid_(controls.grid), scrollBar_(controls.scrollBar), notesLabel_(controls.notesLabel),
      notesText_(controls.notesText), modeItems_(controls.modeItems),
      results_(grid_, scrollBar_, notesLabel_, notesText_, search.rows().notes, true) {
    for (std::size_t mode = 0; mode < kModeCount; ++mode)
        connect(modeItems_[mode], &QAction::triggered, this,
                guarded([this, mode = ModeId(mode)] { chooseMode(mode); }));
    connect(searchBox_, &QLineEdit::textChanged, this, guarded([this] { onTextChanged(); }));
    searchBox_->onKeyDown = guarded([this](int key) { onSearchKey(key); });
    grid_->onDblClick = guarded([this] { openChosenRow(); });
    // A comune with several codes, whose row shows none, is copied with
    // them.
    grid_->onCopyRow = [this](int row) {
        return QStringList{grid_->cell(0, row), grid_->cell(1, row), search_.codesOf(row)};
    };
    results_.offerMenu([this](int row) { return search_.codesOf(row); },
                       [this] { openChosenRow(); });
    grid_->onKeyDown = guarded([this](int key, Qt::KeyboardModifiers) { onGridKey(key); });
    scrollBar_->onScroll =
        guarded([this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); });
}

bool LocalityView::windowVisible() const {
    return grid_->window()->isVisible();
}

void LocalityView::markMode() {
    modeItems_[search_.mode()]->setChecked(true);
}

void LocalityView::forgetSet() {
    search_.forget();
    results_.empty();
    search_.resetNotes(kVisibleRows + 1);
    scrollBar_->setPosition(0);
}

bool LocalityView::reopenChangedSet() {
    if (!search_.filesChanged())
        return false;
    chooseMode(search_.mode());
    showMessage("Lumetra", kDataChanged, MessageIcon::Information);
    return true;
}

void LocalityView::chooseMode(ModeId mode) {
    // However the switch ends, the menu marks the mode then in use: choosing
    // an item checks it, and a failed switch puts the check back.
    struct MarkMode {
        LocalityView& view;
        ~MarkMode() { view.markMode(); }
    } mark{*this};
    const SearchModeDef& def = SearchModes[mode];
    // Files written over in place hold another set than the counts and the
    // index kept of them: nothing more is read from them, also when the
    // switch fails.
    if (search_.filesChanged())
        forgetSet();
    // The mode's files are opened afresh beside the ones in use, which a
    // failed switch leaves as they were: choosing the active mode again after
    // one of its files has gone keeps that mode working.
    PreparedMode prepared = search_.prepareMode(mode);
    switch (prepared.outcome()) {
    case PreparedMode::OrderingMissing:
        showMessage("Lumetra", QString::fromUtf8(def.orderingMissing), MessageIcon::Stop);
        search_.resetNotes(kVisibleRows + 1);
        return;
    case PreparedMode::IndexMissing:
        showMessage("Lumetra", QString::fromUtf8(def.indexMissing), MessageIcon::Stop);
        if (mode == LocalityMode)
            search_.resetNotes(kVisibleRows + 1);
        return;
    case PreparedMode::Ready:
        break;
    }

    setHint(searchBox_, QString::fromUtf8(def.hint));
    searchCaption_->setText(QString::fromUtf8(def.caption));
    searchBox_->clear();
    searchBox_->setMaxLength(def.maxLength);
    notesLabel_->hide();
    notesText_->hide();
    // Emptying the box above searched the mode left, in its own files.
    search_.enterMode(std::move(prepared));
    // A damaged entry on the first page is reported once the mode is whole:
    // its thumb range and index set, so that searches elsewhere work.
    std::exception_ptr firstPageError;
    try {
        fill(0);
    } catch (const IoError&) {
        firstPageError = std::current_exception();
    }
    // The fill made the first row current; the remembered row is the search's
    // to change, which emptying a box that held text did above, and which a
    // box that was empty leaves as it was.
    scrollBar_->setPosition(def.thumbPastFirstPage ? kVisibleRows + 1 : 0);
    scrollBar_->setMax(search_.recordCount());
    if (mode != LocalityMode || windowVisible())
        searchBox_->setFocus();
    if (firstPageError)
        std::rethrow_exception(firstPageError);
}

int LocalityView::fill(int first, const std::function<void(int rows)>& afterRow) {
    results_.empty();
    const LocalityRows& rows = search_.rows();
    return search_.fill(first, kVisibleRows, [&](int filled) {
        const int row = filled - 1;
        grid_->setRowCount(filled);
        grid_->setCell(0, row, rows.names[row]);
        grid_->setCell(1, row, rows.provinces[row]);
        grid_->setCell(2, row, rows.codes[row]);
        if (afterRow)
            afterRow(filled);
    });
}

void LocalityView::fillWithThumb(int first) {
    fill(first, [this](int filled) { scrollBar_->setPosition(search_.topRecord() - filled - 2); });
}

void LocalityView::onTextChanged() {
    const QString text = searchBox_->text();
    if (!search_.takeText(text))
        return;
    results_.setSavedRow(0);
    if (reopenChangedSet())
        return;
    // With no mode loaded there is nothing to search, and nothing is found.
    if (search_.recordCount() == 0) {
        searchBox_->setNoMatch(!text.isEmpty());
        suggestions_->withdraw();
        return;
    }

    const std::optional<Run> run = search_.keyRun(text);
    const bool keyDecides = search_.keyDecides(text);
    if (keyDecides)
        searchBox_->setNoMatch(!text.isEmpty() && !run);
    fillWithThumb(run ? run->first - 1 : 0);
    if (!keyDecides) {
        const int found = search_.scanRun(run, text);
        searchBox_->setNoMatch(found == 0);
        fillWithThumb(std::max(found, 1) - 1);
    }
    suggest(text);
}

void LocalityView::suggest(const QString& text) {
    if (!searchBox_->noMatch() || !search_.modeDef().suggestsNames) {
        suggestions_->withdraw();
        return;
    }
    suggestions_->offerLater(guarded([this, text] { offerSuggestions(text); }));
}

void LocalityView::offerSuggestions(const QString& text) {
    // The search may have changed meanwhile: its files, mode or text.
    if (searchBox_->text() != text || !searchBox_->noMatch() || !search_.modeDef().suggestsNames ||
        search_.recordCount() == 0)
        return;
    QStringList labels, texts;
    for (const LocalitySuggestion& locality : search_.suggest(text, SuggestionList::kMostShown)) {
        labels << locality.name + " (" + locality.province + ")";
        texts << locality.name;
    }
    suggestions_->offer(labels, texts);
}

void LocalityView::onSearchKey(int key) {
    if (key == Qt::Key_Escape)
        searchBox_->clear();
    else if (key == Qt::Key_Down && suggestions_->enterFromBox())
        return;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        grid_->setFocus();
}

void LocalityView::onGridKey(int key) {
    GridKeys{grid_, searchBox_, [this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); },
             [this] { openChosenRow(); }}
        .keyDown(key);
}

void LocalityView::openChosenRow() {
    results_.rememberRow();
    if (onRowChosen)
        onRowChosen(grid_->row());
}

void LocalityView::onApplicationActive() {
    results_.activate(windowVisible());
}

void LocalityView::scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos) {
    onApplicationActive();
    grid_->setFocus();
    if (reopenChangedSet()) {
        scrollPos = scrollBar_->position();
        return;
    }
    // With no mode loaded there is nothing to scroll through.
    if (search_.recordCount() == 0)
        return;

    const int top = search_.topRecord();
    const int visible = kVisibleRows;
    const int count = search_.recordCount();
    // Orderings shorter than a window start their last page at 0.
    const int lastPage = std::max(count - visible, 0);
    const int row = grid_->row();
    const int lastRow = grid_->rowCount() - 1;
    auto followLastRow = [this](int filled) { grid_->setRow(filled - 1); };
    auto moveTo = [this](int newRow) {
        grid_->setRow(newRow);
        results_.showNote(results_.currentNote());
    };

    switch (scrollCode) {
    case ScrollBar::LineDown:
    case ScrollBar::PageDown:
        if (row != lastRow) {
            moveTo(scrollCode == ScrollBar::LineDown ? row + 1 : lastRow);
            return;
        }
        if (fill(scrollCode == ScrollBar::LineDown ? std::max(top - visible + 1, 0) : top,
                 followLastRow) < visible)
            fill(lastPage, followLastRow);
        scrollBar_->setPosition(search_.topRecord());
        scrollPos = search_.topRecord();
        results_.showNote(results_.currentNote());
        return;
    case ScrollBar::LineUp:
    case ScrollBar::PageUp: {
        if (row != 0) {
            moveTo(scrollCode == ScrollBar::LineUp ? row - 1 : 0);
            return;
        }
        // From the entry in row 0, which is top - visible when the window is
        // full; a window cut short by the end of the ordering holds fewer.
        const int first = top - grid_->rowCount();
        int s = std::max(scrollCode == ScrollBar::LineUp ? first - 1 : first - visible, 0);
        fill(s);
        scrollBar_->setPosition(s);
        scrollPos = s;
        results_.showNote(results_.currentNote());
        return;
    }
    case ScrollBar::ThumbPosition: {
        int s = scrollPos;
        if (s < count / 50)
            s = 0;
        if (s > count - count / 100)
            s = count - 1;
        if (fill(s) < visible) {
            s = lastPage;
            fill(s);
        }
        scrollPos = s;
        // The fill has made row 0 current: the thumb now stands for it.
        results_.rememberRow();
        results_.showNote(results_.currentNote());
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
