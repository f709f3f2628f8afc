// The street window's result grid: selection, notes line, activation and keys.
#include "search_ui/result_grid.h"
#include "streets/tzone.h"

#include "search_ui/grid_keys.h"
#include "streets/zonec_state.h"
#include "toolkit/string_grid.h"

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

void TZone::StringGrid2DblClick() {
    s_.StreetSavedRow = StringGrid2->row();
}

void TZone::StringGrid2KeyDown(int key) {
    GridKeys{StringGrid2, CercaZona, s_.StreetKeyPosition,
             [this](ScrollBar::ScrollCode code, int& pos) { ScrollBar2Scroll(code, pos); },
             [this] { StringGrid2DblClick(); }}
        .keyDown(key);
}

} // namespace lumetra
