// What the detail sheets print of the details they are handed, without a
// window: every row in each sheet's order, the postal code of a locality with
// several, the city in capitals.
#include "sheets/sheet_details.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lumetra {

// Shows a row as {label | value}, so a failing comparison names the row that differs.
void PrintTo(const SheetRow& row, std::ostream* out) {
    *out << '{' << row.label.toStdString() << " | " << row.value.toStdString() << '}';
}

namespace {

TEST(SheetDetails, ALocalityPrintsEveryRowAsTheSheetShowsIt) {
    struct Case {
        const char* name;
        LocalityDetails details;
        QString code;
        SheetRows rows;
    };
    // The province row is the name, three spaces and the code. With no name, as for KAPPA, the
    // spaces stay in front of the code, and with neither only the three spaces remain. An empty
    // postal code shows as "VEDI NOTE".
    const Case cases[] = {
        {"every field",
         {.name = "ALFA",
          .secondName = "ALPHA",
          .provinceCode = "RM",
          .provinceName = "Roma",
          .hasProvinceTable = true,
          .code = "00118",
          .office = "UFFICIO ALFA",
          .notes = "NOTA ALFA"},
         "00118",
         {{{"Località :", "ALFA"},
           {"", "ALPHA"},
           {"Provincia :", "Roma   RM"},
           {"C.A.P. :", "00118"},
           {"Agenzia recapito :", "UFFICIO ALFA"},
           {"Note :", "NOTA ALFA"}}}},
        {"several codes, no province table",
         {.name = "KAPPA",
          .secondName = "",
          .provinceCode = "KK",
          .provinceName = "",
          .hasProvinceTable = false,
          .code = "",
          .office = "",
          .notes = "CAP DA 10010 A 10011"},
         "VEDI NOTE",
         {{{"Località :", "KAPPA"},
           {"", ""},
           {"Provincia :", "   KK"},
           {"C.A.P. :", "VEDI NOTE"},
           {"Agenzia recapito :", ""},
           {"Note :", "CAP DA 10010 A 10011"}}}},
        {"no province",
         {.name = "EPSILON",
          .secondName = "",
          .provinceCode = "",
          .provinceName = "",
          .hasProvinceTable = true,
          .code = "10005",
          .office = "",
          .notes = ""},
         "10005",
         {{{"Località :", "EPSILON"},
           {"", ""},
           {"Provincia :", "   "},
           {"C.A.P. :", "10005"},
           {"Agenzia recapito :", ""},
           {"Note :", ""}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // shownCode is checked on its own and also through the C.A.P. row of the rows.
        EXPECT_EQ(shownCode(c.details), c.code);
        EXPECT_EQ(sheetRows(c.details), c.rows);
    }
}

TEST(SheetDetails, AStreetPrintsEveryRowWithItsCityInCapitals) {
    struct Case {
        const char* name;
        QString city, province;
        QString shown;
    };
    // The city keeps its accents, unlike the postal form: "Forlì" becomes "FORLÌ". ß has no
    // one-letter capital in the conversion and stays. The province code is also put in capitals,
    // so "bz" becomes "BZ".
    const Case cases[] = {
        {"city as the list shows it", "La Spezia", "SP", "LA SPEZIA   SP"},
        {"accented", "Forlì", "FC", "FORLÌ   FC"},
        {"no capital on disk", "Straße", "bz", "STRAßE   BZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownCity({.city = c.city,
                             .province = c.province,
                             .designation = "",
                             .street = "",
                             .code = "",
                             .office = "",
                             .notes = ""}),
                  c.shown);
    }
    const StreetDetails chiodo{.city = "La Spezia",
                               .province = "SP",
                               .designation = "VIA",
                               .street = "VIA CHIODO",
                               .code = "19121",
                               .office = "LA SPEZIA CENTRO",
                               .notes = "DA 1 A 99"};
    // A street sheet has its own order. The designation sits on the Località row and the street on
    // the unlabelled row below it, and notes come before the postal code and the delivery office.
    EXPECT_EQ(sheetRows(chiodo), (SheetRows{{{"Città :", "LA SPEZIA   SP"},
                                             {"Località :", "VIA"},
                                             {"", "VIA CHIODO"},
                                             {"Note :", "DA 1 A 99"},
                                             {"C.A.P. :", "19121"},
                                             {"Agenzia recapito :", "LA SPEZIA CENTRO"}}}));
}

} // namespace
} // namespace lumetra
