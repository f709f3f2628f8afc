/*
 * Shared fixtures for the sheet tests: fixed locality, province and street rows, a program
 * directory built from them, and driver scripts that open a sheet. There are also checks on a
 * sheet's state as JSON. The directory builder gets one province per locality code, named by the
 * code itself; the constructor then writes the fuller province table. The script helpers return
 * text for drive, whose state the tests pass through sheetOf, expectPlaces and textOf.
 */
#include "sheets/sheet_fixtures.h"

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace lumetra::test {

// Seven columns per row: name, province code, delivery office, postal code, second name, notes,
// and a list of codes, as the sheet tests read them. KAPPA has an empty postal code and two codes
// in its last column.
Rows sheetLocalities() {
    return {
        {"ALFA", "AA", "UFFICIO ALFA", "10001", "", "NOTA ALFA", ""},
        {"BETA", "BB", "UFFICIO BETA", "10002", "", "", ""},
        {"GAMMA", "CC", "", "10003", "", "NOTA GAMMA", ""},
        {"DELTA", "DD", "", "10004", "", "", ""},
        {"EPSILON", "", "UFFICIO EPSILON", "10005", "", "", ""},
        {"ETA", "ZZ", "", "10006", "", "", ""},
        {"IOTA", "II", "", "10007", "JOTA", "", ""},
        {"KAPPA", "KK", "", "", "", "CAP DA 10010 A 10011", "10010 10011"},
        {"LAMBDA", "LL", "", "10012", "", "", ""},
        {"MU", "MM", "", "10013", "", "", ""},
    };
}

// BB is listed twice, so a lookup that keeps the last match finds "Beta Nuova". There is also an
// entry with an empty code.
Rows sheetProvinces() {
    return {{"AA", "Alfa"},       {"BB", "Beta Vecchia"}, {"CC", "Gamma"}, {"DD", "Delta"},
            {"BB", "Beta Nuova"}, {"II", "Iota"},         {"KK", "Kappa"}, {"LL", "Lambda"},
            {"MM", "Mu"},         {"", "Senza sigla"}};
}

namespace {

// One province per code the localities use, for the builder.
Rows provincesOf(const Rows& localities) {
    // Keeps codes in their first-seen order and skips empty codes and repeats. ALFA to MU give AA,
    // BB, CC, DD, ZZ, II, KK, LL, MM; EPSILON gives none.
    Rows provinces;
    for (const auto& locality : localities) {
        const std::string& code = locality.at(1);
        if (!code.empty() && std::none_of(provinces.begin(), provinces.end(),
                                          [&](const auto& p) { return p[0] == code; }))
            provinces.push_back({code, code});
    }
    return provinces;
}

} // namespace

SheetDir::SheetDir(const std::map<std::string, Rows>& zone)
    : ProgramDir(sheetLocalities(), provincesOf(sheetLocalities()), zone) {
    writeProvinceTable(sheetProvinces());
}

Rows speziaStreets() {
    return {
        {"VIA CHIODO", "VIA", "SP", "19121", "LA SPEZIA CENTRO", "DA 1 A 99"},
        {"VIA PRIONE", "VIA", "SP", "19121", "LA SPEZIA CENTRO", ""},
        {"PIAZZA VERDI", "PIAZZA", "SP", "19122", "", "TUTTI"},
        {"VIALE AMENDOLA", "VIALE", "SP", "19121", "", ""},
        {"VIA DEL CANALE", "VIA", "SP", "", "LA SPEZIA 2", ""},
        {"VIA FIUME", "VIA", "", "19124", "LA SPEZIA 3", ""},
        {"VIA ROMA", "VIA", "SP", "19124", "LA SPEZIA 3", ""},
        {"VIA SARZANA", "VIA", "SP", "19126", "LA SPEZIA 4", ""},
        {"VIA XX SETTEMBRE", "VIA", "SP", "19121", "LA SPEZIA CENTRO", ""},
    };
}

QString openLocality(const QString& text) {
    return "type " + text + "\ndblclick StringGrid1 0\n";
}

// Opens the street list from its menu, chooses the city kSpezia, types the text and double-clicks
// the first row of the street grid.
QString openStreet(const QString& text) {
    return QString("menu Stradari1\ncity %1\ntype %2\ndblclick StringGrid2 0\n")
        .arg(kSpezia)
        .arg(text);
}

QJsonObject sheetOf(const QJsonObject& state) {
    return state["sheet"].toObject();
}

void expectPlaces(const QJsonObject& sheet, const std::vector<Place>& places) {
    std::optional<int> shift; // how far right the fields stand, the same for all
    for (const Place& p : places) {
        const QJsonObject c = sheet[p.name].toObject();
        ASSERT_FALSE(c.isEmpty()) << p.name;
        EXPECT_EQ(c["top"].toInt(), p.top) << p.name;
        EXPECT_EQ(c["visible"].toBool(), p.visible) << p.name;
        const int left = c["left"].toInt();
        const int width = c["width"].toInt();
        // The name's first letter decides how strictly the control is checked.
        if (p.name[0] == 'L') { // a label: as large as its caption needs, at least
            EXPECT_EQ(left, p.left) << p.name;
            EXPECT_GE(width, p.width) << p.name;
            EXPECT_GE(c["height"].toInt(), p.height) << p.name;
        } else if (p.name[0] == 'E') { // a field: right of its caption, keeping its width
                                       // or its right edge
            EXPECT_EQ(c["height"].toInt(), p.height) << p.name;
            // With ELoc expected at 64 but found at 70, the shift is 6, and EPv must then stand at
            // 70.
            if (!shift)
                shift = left - p.left;
            EXPECT_GE(*shift, 0) << p.name;
            EXPECT_EQ(left, p.left + *shift) << p.name;
            // With a shift of 6, ELoc may keep its width of 305 or keep its right edge at 369 with
            // a width of 299.
            EXPECT_TRUE(width == p.width || left + width == p.left + p.width)
                << p.name << " " << left << "+" << width;
        } else {
            // The panel and buttons, whose names start with neither letter, must match exactly.
            EXPECT_EQ(left, p.left) << p.name;
            EXPECT_EQ(width, p.width) << p.name;
            EXPECT_EQ(c["height"].toInt(), p.height) << p.name;
        }
    }
}

// A missing control or text gives an empty string, not a failure.
QString textOf(const QJsonObject& sheet, const char* name) {
    return sheet[name].toObject()["text"].toString();
}

} // namespace lumetra::test
