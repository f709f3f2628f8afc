#include "locality/locality_view.h"

#include "common/io_error.h"
#include "locality/locality_search.h"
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
    : SearchView(controls.search, kVisibleRows, search.rows().notes, true, parent), search_(search),
      searchCaption_(controls.searchCaption), modeItems_(controls.modeItems) {
    for (std::size_t mode = 0; mode < kModeCount; ++mode)
        connect(modeItems_[mode], &QAction::triggered, this,
                guarded([this, mode = ModeId(mode)] { chooseMode(mode); }));
    // A comune with several codes, whose row shows none, is copied with
    // them.
    grid_->onCopyRow = [this](int row) {
        return QStringList{grid_->cell(0, row), grid_->cell(1, row), search_.codesOf(row)};
    };
    results_.offerMenu([this](int row) { return search_.codesOf(row); },
                       [this] { openChosenRow(); });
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

bool LocalityView::reopenChangedFiles() {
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

bool LocalityView::takeText(const QString& text) {
    return search_.takeText(text);
}

// With no mode loaded there is nothing to search or scroll through.
int LocalityView::entryCount() const {
    return search_.recordCount();
}

bool LocalityView::keyDecides(const QString& text) const {
    return search_.keyDecides(text);
}

SearchView::Found LocalityView::findKey(const QString& text) {
    keyRun_ = search_.keyRun(text);
    return {keyRun_ ? keyRun_->first - 1 : 0, keyRun_.has_value()};
}

SearchView::Found LocalityView::scanRun(const QString& text) {
    const int found = search_.scanRun(keyRun_, text);
    return {std::max(found, 1) - 1, found != 0};
}

int LocalityView::readRows(int first, int count, const std::function<void(int rows)>& afterRow) {
    const LocalityRows& rows = search_.rows();
    return search_.fill(first, count, [&](int filled) {
        const int row = filled - 1;
        grid_->setRowCount(filled);
        grid_->setCell(0, row, rows.names[row]);
        grid_->setCell(1, row, rows.provinces[row]);
        grid_->setCell(2, row, rows.codes[row]);
        if (afterRow)
            afterRow(filled);
    });
}

int LocalityView::windowEnd() const {
    return search_.topRecord();
}

bool LocalityView::offersSuggestions() const {
    return search_.modeDef().suggestsNames && search_.recordCount() > 0;
}

void LocalityView::findSuggestions(const QString& text, QStringList& labels, QStringList& texts) {
    for (const LocalitySuggestion& locality : search_.suggest(text, SuggestionList::kMostShown)) {
        labels << locality.name + " (" + locality.province + ")";
        texts << locality.name;
    }
}

} // namespace lumetra
