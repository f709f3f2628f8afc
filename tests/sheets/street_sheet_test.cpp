// The street detail sheet: opened from a row of the street grid by a double
// click or Enter, laid out for the street and filled from the row.
#include "common/records.h"
#include "sheets/sheet_fixtures.h"
#include "support/drive.h"
#include "support/fixtures.h"
#include "support/qt_print.h"

#include <QJsonArray>

#include <algorithm>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

using data::test::patchRecord;
using data::test::readRecords;

// Each test gets a program folder with twenty numbered localities, the sample provinces and La
// Spezia as its one city of streets, the only city openStreet can reach.
class StreetSheet : public ::testing::Test {
protected:
    ProgramDir dir{numberedLocalities(20), sampleProvinces(), {{"laspezia", speziaStreets()}}};

    // Drives a fresh run of the program through openStreet's script and one state dump, and keeps
    // only the sheet part, which is empty when no sheet opened, so a failed open shows as
    // mismatched fields.
    QJsonObject sheet(const QString& street) {
        return sheetOf(drive(dir.path(), openStreet(street) + "state").state());
    }
};

TEST_F(StreetSheet, AFullStreetShowsEveryControlWhereItBelongs) {
    const QJsonObject s = sheet("VIA CHIODO");
    EXPECT_EQ(s["class"].toString(), "TDettagliZone");
    EXPECT_EQ(s["caption"].toString(), "Dettagli ricerca Vie o Piazze");
    EXPECT_EQ(s["clientWidth"].toInt(), 457);
    EXPECT_EQ(s["clientHeight"].toInt(), 257);
    EXPECT_EQ(s["focus"].toString(), "OKButton");
    expectPlaces(s, {{"Panel1", 8, 8, 441, 197, true},
                     {"LCitZon", 16, 18, 21, 13, true},
                     {"ECitZon", 64, 15, 177, 20, true},
                     {"Label2", 16, 49, 44, 15, true},
                     {"EViaZon", 64, 46, 177, 20, true},
                     {"ELocZon", 64, 70, 361, 20, true},
                     {"Label1", 16, 104, 38, 15, true},
                     {"ECapZon", 64, 101, 65, 20, true},
                     {"LUffCon", 16, 135, 81, 15, true},
                     {"EUffCon", 112, 132, 313, 20, true},
                     {"LCivZon", 16, 166, 41, 15, true},
                     {"ECivZon", 64, 163, 361, 20, true},
                     {"OKButton", 143, 217, 76, 28, true},
                     {"Stampa", 239, 217, 76, 28, true}});
    // Label captions have no " :" (the printed page adds it); button captions keep the & of their
    // access key.
    const std::pair<const char*, QString> texts[] = {
        {"LCitZon", "Città"},     {"Label2", "Località"},
        {"Label1", "C.A.P."},     {"LUffCon", "Agenzia recapito"},
        {"LCivZon", "Note"},      {"ECitZon", "LA SPEZIA   SP"},
        {"EViaZon", "VIA"},       {"ELocZon", "VIA CHIODO"},
        {"ECapZon", "19121"},     {"EUffCon", "LA SPEZIA CENTRO"},
        {"ECivZon", "DA 1 A 99"}, {"OKButton", "&Esci"},
        {"Stampa", "&Stampa"}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(textOf(s, name), text) << name;
    for (const char* field : {"ECitZon", "EViaZon", "ELocZon", "ECapZon", "EUffCon", "ECivZon"})
        EXPECT_TRUE(s[field].toObject()["tabStop"].toBool()) << field; // values reached by Tab
    // Both buttons must be reachable by Tab and neither drawn bold.
    for (const char* button : {"OKButton", "Stampa"}) {
        EXPECT_FALSE(s[button].toObject()["bold"].toBool()) << button;
        EXPECT_TRUE(s[button].toObject()["tabStop"].toBool()) << button;
    }
}

// The delivery-office and notes rows go when empty, 31 pixels each; the notes
// take the office's place when only the office is empty.
TEST_F(StreetSheet, EmptyOfficeAndNotesRowsAreRemoved) {
    struct Case {
        const char* street;
        int height;
        bool office, notes;
        int notesTop, notesLabelTop;
    };
    // Worked: PIAZZA VERDI lacks the office, so the height is 257 - 31 = 226 and the notes rise
    // from 163 to 132 (label 166 to 135); VIALE AMENDOLA lacks both, 257 - 62 = 195, and its
    // hidden notes keep 163.
    const Case cases[] = {{"VIA CHIODO", 257, true, true, 163, 166},
                          {"VIA PRIONE", 226, true, false, 163, 166},
                          {"PIAZZA VERDI", 226, false, true, 132, 135},
                          {"VIALE AMENDOLA", 195, false, false, 163, 166}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.street);
        const QJsonObject s = sheet(c.street);
        // Pixels removed: 0, 31 or 62; Panel1's height and the buttons' tops drop by this amount,
        // while the rows above them stay put.
        const int shrink = 257 - c.height;
        EXPECT_EQ(s["clientHeight"].toInt(), c.height);
        // Hidden rows are still checked for place, with their visible flag false.
        expectPlaces(s, {{"Panel1", 8, 8, 441, 197 - shrink, true},
                         {"LUffCon", 16, 135, 81, 15, c.office},
                         {"EUffCon", 112, 132, 313, 20, c.office},
                         {"LCivZon", 16, c.notesLabelTop, 41, 15, c.notes},
                         {"ECivZon", 64, c.notesTop, 361, 20, c.notes},
                         {"OKButton", 143, 217 - shrink, 76, 28, true},
                         {"Stampa", 239, 217 - shrink, 76, 28, true}});
    }
}

// The city in capitals, three spaces and the row's province code; the postal
// code as the row has it, even empty.
TEST_F(StreetSheet, CityAndPostalCodeComeFromTheRowAsTheyAre) {
    struct Case {
        const char* street;
        QString city;
        QString cap;
    };
    // A damaged province code, µß in Windows-1252: letters whose capitals
    // the code page lacks stay as they are.
    const std::filesystem::path streets = dir / "zone/laspezia.loc";
    // Finds VIA SARZANA's record index by its name, then overwrites two bytes starting one byte
    // past the start of the province field in that record.
    const auto records = readRecords<TViaRec>(streets);
    const auto sarzana = std::find_if(records.begin(), records.end(),
                                      [](const TViaRec& r) { return r.Via == "VIA SARZANA"; });
    ASSERT_NE(sarzana, records.end());
    patchRecord(streets, TViaRec::Size, static_cast<std::size_t>(sarzana - records.begin()),
                static_cast<std::size_t>(TViaRec::PvField.offset) + 1, {0xB5, 0xDF});
    // VIA FIUME has no province code, so the city keeps its three spaces and nothing after them;
    // VIA DEL CANALE has no postal code, yet its field stays visible with empty text.
    const Case cases[] = {{"VIA ROMA", "LA SPEZIA   SP", "19124"},
                          {"VIA FIUME", "LA SPEZIA   ", "19124"},
                          {"VIA DEL CANALE", "LA SPEZIA   SP", ""},
                          {"VIA SARZANA", "LA SPEZIA   µß", "19126"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.street);
        const QJsonObject s = sheet(c.street);
        EXPECT_EQ(textOf(s, "ECitZon"), c.city);
        EXPECT_EQ(textOf(s, "ECapZon"), c.cap);
        EXPECT_TRUE(s["ECapZon"].toObject()["visible"].toBool());
    }
}

// Closing the sheet gives the grid back its row, highlighted at once, whether
// the sheet was opened with Enter or a double click.
TEST_F(StreetSheet, TheRowIsHighlightedAgainAtOnceAfterClosing) {
    // City 9 is kSpezia.
    const QString city = QString("menu Stradari1\ncity %1\n").arg(kSpezia);
    struct Case {
        const char* open;
        int row;
        const char* street;
    };
    // The two Downs bring the grid to row 2 before the last Return opens the sheet; the double
    // click opens row 4 directly.
    const Case cases[] = {{"key Return\nkey Down\nkey Down\nkey Return", 2, "VIA DEL CANALE"},
                          {"dblclick StringGrid2 4", 4, "VIA PRIONE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        auto states = drive(dir.path(), city + c.open + "\nstate\nclick OKButton\nstate").states();
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(textOf(sheetOf(states[0]), "ELocZon"), c.street);
        // The row is saved while the sheet is still open, before OKButton closes it.
        EXPECT_EQ(states[0]["Zonec"].toObject()["StreetSavedRow"].toInt(), c.row);
        EXPECT_FALSE(states[1].contains("sheet"));
        const QJsonObject grid = states[1]["Zone"].toObject()["StringGrid2"].toObject();
        EXPECT_TRUE(grid["focus"].toBool());
        // After closing, the grid has the focus again and its selection covers columns 0 and 1 of
        // the saved row.
        EXPECT_EQ(grid["selection"].toArray(), (QJsonArray{0, c.row, 1, c.row}));
    }
}

// The sheets follow the screen's resolution, but their rows are removed by
// the same pixels at any resolution.
TEST_F(StreetSheet, BothSheetsScaleWithTheScreenButRemoveRowsByPixels) {
    // The locality case needs the sheets' own locality folder; the street case uses the fixture's.
    SheetDir localities;
    struct Case {
        const std::filesystem::path& dir;
        QString open;
        int ppi;
        int width, height;
        std::vector<Place> places;
    };
    // At 144 ppi the street sizes scale by 1.5 (457 to 685, 257 to 385, 197 to 295) but the two
    // empty rows still take 62 unscaled pixels; the hidden EUffCon and ECivZon keep their scaled
    // tops, 198 and 244. GAMMA's one missing row takes 24 at 120 ppi.
    const Case cases[] = {
        {localities.path(),
         openLocality("GAMMA"),
         120,
         495,
         281 - 24,
         {{"Panel1", 10, 10, 475, 212 - 24, true},
          {"ENot", 80, 170 - 24, 381, 22, true},
          {"LNot", 10, 172 - 24, 28, 16, true},
          {"ERec", 120, 140, 341, 22, false},
          {"OKButton", 145, 235 - 24, 95, 35, true},
          {"Stampa", 255, 235 - 24, 95, 35, true}}},
        {dir.path(),
         openStreet("VIALE AMENDOLA"),
         144,
         685,
         385 - 62,
         {{"Panel1", 12, 12, 661, 295 - 62, true},
          {"ECivZon", 96, 244, 541, 30, false},
          {"EUffCon", 168, 198, 469, 30, false},
          {"OKButton", 214, 325 - 62, 114, 42, true},
          {"Stampa", 358, 325 - 62, 114, 42, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ppi);
        // ScreenAt's environment gives the driven program the case's screen resolution.
        const QJsonObject s =
            sheetOf(drive(c.dir, c.open + "state", ScreenAt(c.ppi).environment()).state());
        EXPECT_EQ(s["clientWidth"].toInt(), c.width);
        EXPECT_EQ(s["clientHeight"].toInt(), c.height);
        expectPlaces(s, c.places);
    }
}

} // namespace
} // namespace lumetra::test
