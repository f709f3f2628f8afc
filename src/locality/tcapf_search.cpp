// The main window's search: the three modes, the window fill and the
// incremental search of the search box.
#include "app/capc_state.h"
#include "app/tcapf.h"
#include "search_ui/result_grid.h"

#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "search_ui/disk_text.h"
#include "search_ui/search_box.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

namespace lumetra {
namespace {

const char* const kLocalities = "localita.loc";

const char* const kDataChanged =
    "I file dei dati sono stati cambiati mentre Lumetra era aperto.\rLumetra li ha riaperti: la "
    "ricerca riparte dall'inizio.";

} // namespace

void TCapF::perLocalit1Click() {
    switchMode(LocalityMode);
}
void TCapF::perCAP1Click() {
    switchMode(CapMode);
}
void TCapF::perProvincia1Click() {
    switchMode(ProvinceMode);
}

void TCapF::resetRowNotes() {
    s_.RowNote.clear();
    for (int i = 0; i < s_.VisibleRows + 1; ++i)
        s_.RowNote << QString();
}

void TCapF::markMode() {
    const std::array<QAction*, 3> items{perLocalit1, perCAP1, perProvincia1};
    items[s_.files.active]->setChecked(true);
}

void TCapF::forgetSet() {
    s_.files.close();
    s_.RecordCount = 0;
    s_.TopRecord = 0;
    s_.IndexKeys.clear();
    s_.IndexStarts.clear();
    grid_->empty();
    s_.RowRec.clear();
    s_.RowBil.clear();
    resetRowNotes();
    ScrollBar1->setPosition(0);
}

bool TCapF::reopenChangedSet() {
    if (!s_.files.changed())
        return false;
    switchMode(s_.files.active);
    showMessage("Lumetra", kDataChanged, MessageIcon::Information);
    return true;
}

void TCapF::switchMode(ModeId mode) {
    // However the switch ends, the menu marks the mode then in use: choosing
    // an item checks it, and a failed switch puts the check back.
    struct MarkMode {
        TCapF& window;
        ~MarkMode() { window.markMode(); }
    } mark{*this};
    const SearchModeDef& def = SearchModes[mode];
    // Files written over in place hold another set than the counts and the
    // index kept of them: nothing more is read from them, also when the
    // switch fails.
    if (s_.files.changed())
        forgetSet();
    // The mode's files are opened afresh beside the ones in use, which a
    // failed switch leaves as they were: choosing the active mode again after
    // one of its files has gone keeps that mode working.
    RecordFile ordering;
    if (def.orderingFile && !ordering.open(s_.dataPath(def.orderingFile), def.orderingRecordSize)) {
        showMessage("Lumetra", QString::fromUtf8(def.orderingMissing), MessageIcon::Stop);
        resetRowNotes();
        return;
    }
    RecordFile index;
    if (!index.open(s_.dataPath(def.indexFile), TChiaveRec::Size)) {
        showMessage("Lumetra", QString::fromUtf8(def.indexMissing), MessageIcon::Stop);
        if (mode == LocalityMode)
            resetRowNotes();
        return;
    }
    // Files opened from a data set put in place of the one open since
    // start-up lead into that set's localita.loc: it is opened afresh too, so
    // that the program never reads one set through another's pointers.
    const std::string locPath = s_.dataPath(kLocalities);
    RecordFile loc;
    if (!s_.files.loc.isFileAt(locPath) && !loc.open(locPath, TLocalitaRec::Size))
        throw IoError(locPath, "impossibile aprire il file");
    RecordFile& modeLoc = loc.isOpen() ? loc : s_.files.loc;
    RecordFile& modeOrdering = def.orderingFile ? ordering : modeLoc;
    // An index that ends before its ordering does would leave the last
    // entries unfound: it is refused before the mode changes.
    std::vector<std::string> keys;
    std::vector<int> starts;
    const bool ascending = loadPrefixIndex(index, keys, starts);
    if (!keys.empty() && modeOrdering.recordCount() > 0)
        requireIndexCovers(keys, lastSearchField(mode, modeOrdering, modeLoc),
                           static_cast<std::size_t>(def.KeyLen), index, modeOrdering);

    setHint(Cerca, QString::fromUtf8(def.hint));
    Label2->setText(QString::fromUtf8(def.caption));
    Cerca->clear();
    Cerca->setMaxLength(def.maxLength);
    Label1->hide();
    Edit1->hide();
    // Emptying the box above searched the mode left, in its own files.
    if (loc.isOpen())
        s_.files.loc = std::move(loc);
    if (def.orderingFile)
        s_.files.orderings[mode] = std::move(ordering);
    s_.files.indexes[mode] = std::move(index);
    s_.SearchMode = def.SearchMode;
    s_.KeyLen = def.KeyLen;
    s_.files.active = mode;
    s_.RecordCount = s_.files.ordering(mode).recordCount();
    s_.IndexKeys.clear();
    s_.IndexStarts.clear();
    // A damaged entry on the first page is reported once the mode is whole:
    // its thumb range and index set, so that searches elsewhere work.
    std::exception_ptr firstPageError;
    try {
        WindowFill(0);
    } catch (const IoError&) {
        firstPageError = std::current_exception();
    }
    // The grid starts again from its first row, which the fill made current.
    s_.SavedRow = StringGrid1->row();
    ScrollBar1->setPosition(def.thumbPastFirstPage ? s_.VisibleRows + 1 : 0);
    ScrollBar1->setMax(s_.RecordCount);
    s_.IndexKeys = std::move(keys);
    s_.IndexStarts = std::move(starts);
    s_.IndexAscending = ascending;
    if (mode != LocalityMode || isVisible())
        Cerca->setFocus();
    if (firstPageError)
        std::rethrow_exception(firstPageError);
}

int TCapF::WindowFill(int s, const std::function<void(int)>& afterRow) {
    grid_->empty();
    s_.RowRec.clear();
    s_.RowBil.clear();
    s_.RowNote.clear();
    s_.TopRecord = s;
    s_.files.seek(s);
    int filled = 0;
    while (filled < s_.VisibleRows && s_.TopRecord < s_.RecordCount) {
        const LocalityEntry entry = s_.files.readNext();
        const auto rec = entry.record;
        ++s_.TopRecord;
        s_.RowRec << fromDisk(viewField(rec, TLocalitaRec::RecField));
        s_.RowBil << fromDisk(viewField(rec, TLocalitaRec::BilField));
        s_.RowNote << fromDisk(viewField(rec, TLocalitaRec::NoteField));
        ++filled;
        StringGrid1->setRowCount(filled);
        StringGrid1->setCell(0, filled - 1, fromDisk(viewField(rec, TLocalitaRec::LocField)));
        StringGrid1->setCell(1, filled - 1, fromDisk(viewField(rec, TLocalitaRec::PvField)));
        StringGrid1->setCell(2, filled - 1, fromDisk(entry.cap));
        if (afterRow)
            afterRow(filled);
    }
    return filled;
}

// A fill whose thumb stands two entries before the first row shown.
void TCapF::fillWithThumb(int s) {
    WindowFill(s, [this](int filled) { ScrollBar1->setPosition(s_.TopRecord - filled - 2); });
}

void TCapF::CercaChange() {
    QString t = Cerca->text();
    if (t == s_.LastSearchText)
        return;
    s_.SavedRow = 0;
    s_.LastSearchText = t;
    s_.SearchKey = t.left(s_.KeyLen);
    if (reopenChangedSet())
        return;
    // With no mode loaded there is nothing to search, and nothing is found.
    if (s_.RecordCount == 0) {
        Cerca->setNoMatch(!t.isEmpty());
        return;
    }

    const RecordFile& index = s_.files.indexes[s_.files.active];
    const RecordFile& ordering = s_.files.ordering(s_.files.active);
    auto run = findRun(s_.IndexKeys, s_.IndexStarts, toDisk(s_.SearchKey), s_.RecordCount,
                       s_.IndexAscending);
    if (run)
        requireRunStart(*run, index, ordering, IoError::Pointer::Position);
    int start = run ? run->first : 1;
    int end = run ? run->last : 1;
    // The key alone decides: every entry of its run begins with it.
    const bool keyOnly = t.size() <= s_.KeyLen || s_.files.active == ProvinceMode;
    if (keyOnly)
        Cerca->setNoMatch(!t.isEmpty() && !run);
    fillWithThumb(start - 1);
    if (keyOnly)
        return;

    // The run is scanned as far as the ordering goes: a run said to go
    // further, found by no entry before the ordering's end, is damage in the
    // index entry that starts the next run.
    int n = s_.files.findInRun(start, std::min(end, s_.RecordCount), toDisk(t));
    if (n == 0 && run && end > s_.RecordCount)
        throw IoError::pointsOutside(index.path(), run->entry + 2, IoError::Pointer::Position,
                                     end + 1, ordering.path(), s_.RecordCount);
    Cerca->setNoMatch(n == 0);
    fillWithThumb(std::max(n, 1) - 1);
}

void TCapF::CercaKeyDown(int key) {
    if (key == Qt::Key_Escape)
        Cerca->clear();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        StringGrid1->setFocus();
}

} // namespace lumetra
