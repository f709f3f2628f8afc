#pragma once

#include "sheets/print_layout.h"

#include <QString>

namespace lumetra {

// What the locality sheet shows of a row of the main window's grid.
struct LocalityDetails {
    QString name;
    QString secondName;
    QString provinceCode;
    QString provinceName;          // from the province table; empty when it has none
    bool hasProvinceTable = false; // cap.pv was there: else no name is shown
    QString code;                  // the postal code; empty for a locality with several
    QString office;                // the delivery office
    QString notes;
};

// The postal code the locality sheet shows: the locality's, or "VEDI NOTE"
// for a locality with several codes, which its notes give.
QString shownCode(const LocalityDetails& details);

// What "Stampa" prints of a locality: every row, also one the sheet hides.
SheetRows sheetRows(const LocalityDetails& details);

// What the street sheet shows of a row of the street window's grid.
struct StreetDetails {
    QString city; // as the city list shows it
    QString province;
    QString designation; // the urban designation
    QString street;
    QString code;   // the postal code
    QString office; // the delivery office
    QString notes;  // the civic-numbers text
};

// The street sheet's city field: the city and its province, in the capitals
// the data files can hold.
QString shownCity(const StreetDetails& details);

// What "Stampa" prints of a street: every row, also one the sheet hides.
SheetRows sheetRows(const StreetDetails& details);

} // namespace lumetra
