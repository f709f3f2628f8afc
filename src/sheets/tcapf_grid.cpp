// The main window's result grid: selection, notes line, activation, keys and
// the locality detail sheet.
#include "app/capc_state.h"
#include "app/tcapf.h"
#include "search_ui/result_grid.h"

#include "search_ui/grid_keys.h"
#include "search_ui/search_box.h"
#include "sheets/tdettagli.h"
#include "toolkit/string_grid.h"

namespace lumetra {

// Each handler forwards to grid_, which does the grid's work.
void TCapF::StringGrid1Click() {
    grid_->click();
}
void TCapF::StringGrid1Enter() {
    grid_->enter();
}
void TCapF::StringGrid1Exit() {
    grid_->exit();
}
void TCapF::StringGrid1DrawCell() {
    grid_->drawCell(true);
}
void TCapF::ShowNote(const QString& text) {
    grid_->showNote(text);
}
void TCapF::AppOnActivate() {
    grid_->activate(isVisible(), 3);
}

void TCapF::StringGrid1DblClick() {
    // The current row is recorded in s_.SavedRow before the sheet opens.
    s_.SavedRow = StringGrid1->row();
    TDettagli sheet(s_, this);
    const int r = StringGrid1->row();
    const QString& rec = rowEntry(s_.RowRec, r);
    const QString& note = rowEntry(s_.RowNote, r);
    // Empty rows are dropped before the fields are filled, from the same office and notes strings
    // that fill ERec and ENot.
    sheet.removeEmptyRows(rec, note);
    // Columns 0, 1 and 2 of the grid give the name, the province code and the postal code; the
    // other texts come from per-row lists.
    sheet.ELoc->setText(StringGrid1->cell(0, r));
    sheet.EPv->setText(StringGrid1->cell(1, r));
    sheet.ECap->setText(StringGrid1->cell(2, r));
    sheet.EBil->setText(rowEntry(s_.RowBil, r));
    sheet.ERec->setText(rec);
    sheet.ENot->setText(note);
    sheet.exec();
}

void TCapF::StringGrid1KeyDown(int key) {
    // A GridKeys is built for each key, so Enter opens the sheet through the same path as a
    // double-click and scrolls go through ScrollBar1Scroll.
    GridKeys{StringGrid1, Cerca, s_.KeyPosition,
             [this](ScrollBar::ScrollCode code, int& pos) { ScrollBar1Scroll(code, pos); },
             [this] { StringGrid1DblClick(); }}
        .keyDown(key);
}

} // namespace lumetra
