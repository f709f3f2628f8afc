// The main window's result grid: selection, notes line, activation and keys.
#include "app/capc_state.h"
#include "app/tcapf.h"
#include "search_ui/result_grid.h"

#include "search_ui/grid_keys.h"
#include "toolkit/string_grid.h"

#include <QLineEdit>

namespace lumetra {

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
    s_.SavedRow = StringGrid1->row();
}

void TCapF::StringGrid1KeyDown(int key) {
    GridKeys{StringGrid1, Cerca, s_.KeyPosition,
             [this](ScrollBar::ScrollCode code, int& pos) { ScrollBar1Scroll(code, pos); },
             [this] { StringGrid1DblClick(); }}
        .keyDown(key);
}

} // namespace lumetra
