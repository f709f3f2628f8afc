#pragma once

#include "sheets/detail_sheet.h"

class QLabel;
class QLineEdit;

namespace lumetra {

struct CapcState;

// The locality detail sheet: every field of the locality in a row of the main
// window's grid, with the province's name.
class TDettagli : public DetailSheet {
    Q_OBJECT
public:
    // The main window's state gives the screen's resolution and the province
    // table.
    TDettagli(const CapcState& state, QWidget* owner);

    QLabel* LLoc;
    QLineEdit* ELoc;
    QLineEdit* EBil;
    QLabel* LPv;
    QLineEdit* EPv;
    QLineEdit* EPro;
    QLabel* LCap;
    QLineEdit* ECap;
    QLabel* LRec;
    QLineEdit* ERec;
    QLabel* LNot;
    QLineEdit* ENot;

    void FormShow();
    void StampaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CapcState& s_;
};

} // namespace lumetra
