#pragma once

#include "sheets/detail_sheet.h"

class QLabel;
class QLineEdit;

namespace lumetra {

// The street detail sheet: every field of the street in a row of the street
// window's grid, with the city and its province.
class TDettagliZone : public DetailSheet {
    Q_OBJECT
public:
    TDettagliZone(int screenPPI, QWidget* owner);

    QLabel* LCitZon;
    QLineEdit* ECitZon; // shows its text in capitals
    QLabel* Label2;
    QLineEdit* EViaZon;
    QLineEdit* ELocZon;
    QLabel* Label1;
    QLineEdit* ECapZon;
    QLabel* LUffCon;
    QLineEdit* EUffCon;
    QLabel* LCivZon;
    QLineEdit* ECivZon;

    void StampaClick();
};

} // namespace lumetra
