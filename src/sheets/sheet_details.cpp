/*
 * Turns the locality and street details into the texts the sheets show and the six rows "Stampa"
 * prints. The two kinds of details print their rows in different orders, and in each the row
 * without a label holds the second name or the street.
 */
#include "sheets/sheet_details.h"

#include "text/disk_text.h"

namespace lumetra {

QString shownCode(const LocalityDetails& details) {
    return details.code.isEmpty() ? QStringLiteral("VEDI NOTE") : details.code;
}

SheetRows sheetRows(const LocalityDetails& details) {
    return {{{"Località :", details.name},
             {QString(), details.secondName},
             {"Provincia :", details.provinceName + "   " + details.provinceCode},
             {"C.A.P. :", shownCode(details)},
             {"Agenzia recapito :", details.office},
             {"Note :", details.notes}}};
}

QString shownCity(const StreetDetails& details) {
    return capitalsOnDisk(details.city + "   " + details.province);
}

SheetRows sheetRows(const StreetDetails& details) {
    return {{{"Città :", shownCity(details)},
             {"Località :", details.designation},
             {QString(), details.street},
             {"Note :", details.notes},
             {"C.A.P. :", details.code},
             {"Agenzia recapito :", details.office}}};
}

} // namespace lumetra
