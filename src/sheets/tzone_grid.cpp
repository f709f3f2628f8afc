// The street window's result grid: selection, notes line, activation, keys and
// the street detail sheet.
#include "search_ui/result_grid.h"
#include "streets/tzone.h"

#include "search_ui/grid_keys.h"
#include "search_ui/search_box.h"
#include "sheets/tdettaglizone.h"
#include "streets/zonec_state.h"
#include "toolkit/string_grid.h"

#include <QComboBox>
#include <QLineEdit>

namespace lumetra {

void TZone::StringGrid2Click() {
    grid_->click();
}
void TZone::StringGrid2Enter() {
    grid_->enter();
}
void TZone::StringGrid2Exit() {
    grid_->exit();
}
void TZone::StringGrid2DrawCell() {
    grid_->drawCell(false);
}
void TZone::ShowNote(const QString& text) {
    grid_->showNote(text);
}
void TZone::ApplicationActivate() {
    grid_->activate(isVisible(), 2);
}

// The clicked row is saved first, so the guard below and the key handling both see it.
void TZone::StringGrid2DblClick() {
    s_.StreetSavedRow = StringGrid2->row();
    // Once the sheet is gone, whichever way it ended, the grid highlights
    // the row again.
    struct Reselect {
        ResultGrid& grid;
        // A reference, not a copy: the row is read when the guard is destroyed, so any change to
        // StreetSavedRow while the sheet is open is what gets reselected.
        const int& row;
        ~Reselect() { grid.rowSelection(row); }
    } reselect{*grid_, s_.StreetSavedRow};
    TDettagliZone sheet(screenPPI_, this);
    const int r = StringGrid2->row();
    const QString& civ = rowEntry(s_.StreetRowCiv, r);
    const QString& uff = rowEntry(s_.StreetRowUff, r);
    // Empty office or notes rows are dropped before any text is set.
    sheet.removeEmptyRows(uff, civ);
    // The city from the list, three spaces, then the row's province.
    sheet.ECitZon->setText(ComboBox1->currentText() + "   " + rowEntry(s_.StreetRowPv, r));
    // Grid column 1 fills the field captioned Località; column 0 fills the uncaptioned one below
    // it.
    sheet.EViaZon->setText(StringGrid2->cell(1, r));
    sheet.ELocZon->setText(StringGrid2->cell(0, r));
    sheet.ECivZon->setText(civ);
    sheet.ECapZon->setText(rowEntry(s_.StreetRowCap, r));
    sheet.EUffCon->setText(uff);
    sheet.exec();
}

// A fresh GridKeys is built on each key, bound to the saved key position; its last callback opens
// the detail sheet.
void TZone::StringGrid2KeyDown(int key) {
    GridKeys{StringGrid2, CercaZona, s_.StreetKeyPosition,
             [this](ScrollBar::ScrollCode code, int& pos) { ScrollBar2Scroll(code, pos); },
             [this] { StringGrid2DblClick(); }}
        .keyDown(key);
}

} // namespace lumetra
