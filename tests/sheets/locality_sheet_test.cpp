// The locality detail sheet: opened from a row of the main grid by a double
// click or Enter, laid out for the record and filled from the row.
#include "sheets/sheet_fixtures.h"
#include "support/drive.h"
#include "support/qt_print.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

// Each test gets a fresh SheetDir, so removing a file in one test does not reach the others.
class LocalitySheet : public ::testing::Test {
protected:
    SheetDir dir;

    // Types the name, double-clicks the grid's first row and returns the "sheet" part of the final
    // state; that part is an empty object when no sheet is open.
    QJsonObject sheet(const QString& name) {
        return sheetOf(drive(dir.path(), openLocality(name) + "state").state());
    }
};

TEST_F(LocalitySheet, AFullRecordShowsEveryControlWhereItBelongs) {
    const QJsonObject s = sheet("ALFA");
    EXPECT_EQ(s["class"].toString(), "TDettagli");
    EXPECT_EQ(s["caption"].toString(), "Dettagli Lumetra");
    EXPECT_EQ(s["clientWidth"].toInt(), 396);
    EXPECT_EQ(s["clientHeight"].toInt(), 225);
    EXPECT_EQ(s["focus"].toString(), "OKButton");
    // Labels are checked for their exact left and a minimum size. Fields may all stand right of
    // the design by one common shift. ELoc sets that shift, and every later field must share it.
    expectPlaces(s, {{"Panel1", 8, 8, 380, 170, true},
                     {"LLoc", 10, 18, 63, 15, true},
                     {"ELoc", 64, 16, 305, 18, true},
                     {"EBil", 64, 40, 305, 18, false},
                     {"LPv", 8, 66, 44, 16, true},
                     {"EPv", 64, 64, 33, 18, true},
                     {"EPro", 112, 64, 193, 18, true},
                     {"LCap", 8, 90, 30, 16, true},
                     {"ECap", 64, 88, 65, 18, true},
                     {"LRec", 8, 114, 81, 15, true},
                     {"ERec", 96, 112, 273, 18, true},
                     {"LNot", 8, 138, 23, 13, true},
                     {"ENot", 64, 136, 305, 18, true},
                     {"OKButton", 116, 188, 76, 28, true},
                     {"Stampa", 204, 188, 76, 28, true}});
    // The first five entries are captions and the rest are ALFA's values. EBil is empty because
    // ALFA's row has no second name, and EPro comes from the province table entry for AA.
    const std::pair<const char*, QString> texts[] = {{"LLoc", "Località"},
                                                     {"LPv", "Provincia"},
                                                     {"LCap", "C.A.P."},
                                                     {"LRec", "Agenzia recapito"},
                                                     {"LNot", "Note"},
                                                     {"ELoc", "ALFA"},
                                                     {"EBil", ""},
                                                     {"EPv", "AA"},
                                                     {"EPro", "Alfa"},
                                                     {"ECap", "10001"},
                                                     {"ERec", "UFFICIO ALFA"},
                                                     {"ENot", "NOTA ALFA"},
                                                     {"OKButton", "&Esci"},
                                                     {"Stampa", "&Stampa"}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(textOf(s, name), text) << name;
    for (const char* field : {"ELoc", "EBil", "EPv", "EPro", "ECap", "ERec", "ENot"})
        EXPECT_TRUE(s[field].toObject()["tabStop"].toBool()) << field; // values reached by Tab
    // Both buttons are bold and can be reached by Tab.
    for (const char* button : {"OKButton", "Stampa"}) {
        EXPECT_TRUE(s[button].toObject()["bold"].toBool()) << button;
        EXPECT_TRUE(s[button].toObject()["tabStop"].toBool()) << button;
    }
}

// The delivery-office and notes rows go when empty, 24 pixels each; the notes
// take the office's place when only the office is empty.
TEST_F(LocalitySheet, EmptyOfficeAndNotesRowsAreRemoved) {
    // Expected client height, whether the office and notes rows show, and the tops of the notes
    // field and its label.
    struct Case {
        const char* name;
        int height;
        bool office, notes;
        int notesTop, notesLabelTop;
    };
    // The fixture rows give one combination each: ALFA has an office and notes, BETA only an
    // office, GAMMA only notes, DELTA neither. For GAMMA the notes rise 24 pixels to the office's
    // tops, 112 and 114. For DELTA they stay at 136 but are hidden.
    const Case cases[] = {{"ALFA", 225, true, true, 136, 138},
                          {"BETA", 201, true, false, 136, 138},
                          {"GAMMA", 201, false, true, 112, 114},
                          {"DELTA", 177, false, false, 136, 138}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject s = sheet(c.name);
        // For BETA, 225 - 201 = 24, so the panel is expected at 146 high and the buttons at top
        // 164.
        const int shrink = 225 - c.height;
        EXPECT_EQ(s["clientHeight"].toInt(), c.height);
        expectPlaces(s, {{"Panel1", 8, 8, 380, 170 - shrink, true},
                         {"LRec", 8, 114, 81, 15, c.office},
                         {"ERec", 96, 112, 273, 18, c.office},
                         {"LNot", 8, c.notesLabelTop, 23, 13, c.notes},
                         {"ENot", 64, c.notesTop, 305, 18, c.notes},
                         {"OKButton", 116, 188 - shrink, 76, 28, true},
                         {"Stampa", 204, 188 - shrink, 76, 28, true}});
    }
}

// What shows when it is shown: the second name line, the province's label,
// code and name, the postal code.
TEST_F(LocalitySheet, ShowingDecidesTheSecondLineProvinceAndPostalCode) {
    // bil is whether the second name line EBil shows; province is whether the province name field
    // EPro shows.
    struct Case {
        const char* name;
        bool bil;
        bool code; // LPv and EPv
        bool province;
        QString provinceName;
        QString cap;
    };
    // EPSILON has no province code. ETA's code ZZ is not in the province table, so EPro shows but
    // stays empty. BB is listed twice, "Beta Vecchia" then "Beta Nuova". IOTA is the only row with
    // a second name.
    const Case cases[] = {
        {"ALFA", false, true, true, "Alfa", "10001"},
        {"IOTA", true, true, true, "Iota", "10007"},
        {"EPSILON", false, false, false, "", "10005"},      // no code: nothing matches
        {"ETA", false, true, true, "", "10006"},            // a code the table lacks
        {"BETA", false, true, true, "Beta Nuova", "10002"}, // the last match wins
        {"KAPPA", false, true, true, "Kappa", "VEDI NOTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject s = sheet(c.name);
        EXPECT_EQ(s["EBil"].toObject()["visible"].toBool(), c.bil);
        // EBil and LCap keep their tops whether or not rows are hidden, so hiding these rows does
        // not move the rows below.
        EXPECT_EQ(s["EBil"].toObject()["top"].toInt(), 40);
        EXPECT_EQ(s["LPv"].toObject()["visible"].toBool(), c.code);
        EXPECT_EQ(s["EPv"].toObject()["visible"].toBool(), c.code);
        EXPECT_EQ(s["EPro"].toObject()["visible"].toBool(), c.province);
        EXPECT_EQ(textOf(s, "EPro"), c.provinceName);
        EXPECT_EQ(textOf(s, "ECap"), c.cap);
        EXPECT_EQ(s["LCap"].toObject()["top"].toInt(), 90);
    }
}

TEST_F(LocalitySheet, AnEmptyPostalCodeShowsVediNoteOnlyOnTheSheet) {
    // KAPPA's postal code column is empty. The sheet shows "VEDI NOTE", while the grid row still
    // ends with an empty code.
    const QJsonObject state = drive(dir.path(), openLocality("KAPPA") + "state").state();
    EXPECT_EQ(textOf(sheetOf(state), "ECap"), "VEDI NOTE");
    EXPECT_EQ(rows(state["StringGrid1"].toObject())[0], "KAPPA|KK|");
}

TEST_F(LocalitySheet, WithoutTheProvinceTableTheCodeShowsAndTheNameIsHidden) {
    // Without cap.pv the code AA still shows, but the province name is hidden and emptied rather
    // than looked up.
    dir.remove("cap.pv");
    const QJsonObject s = sheet("ALFA");
    EXPECT_TRUE(s["LPv"].toObject()["visible"].toBool());
    EXPECT_TRUE(s["EPv"].toObject()["visible"].toBool());
    EXPECT_EQ(textOf(s, "EPv"), "AA");
    EXPECT_FALSE(s["EPro"].toObject()["visible"].toBool());
    EXPECT_EQ(textOf(s, "EPro"), "");
}

TEST_F(LocalitySheet, EnterAndADoubleClickOpenTheSameSheet) {
    // After typing "beta", row 1 of the grid holds DELTA. Both routes must open that row's sheet
    // and record 1 as SavedRow.
    auto byKey = drive(dir.path(), "type beta\nkey Return\nkey Down\nkey Return\nstate").state();
    auto byMouse = drive(dir.path(), "type beta\ndblclick StringGrid1 1\nstate").state();
    EXPECT_EQ(textOf(sheetOf(byKey), "ELoc"), "DELTA");
    EXPECT_EQ(sheetOf(byKey), sheetOf(byMouse));
    EXPECT_EQ(byKey["SavedRow"].toInt(), 1);
    EXPECT_EQ(byMouse["SavedRow"].toInt(), 1);
}

// Esc leaves the sheet open; Esci closes it, by click or by Alt+E, and the
// grid has its row highlighted with its notes line again.
TEST_F(LocalitySheet, OnlyEsciClosesItAndTheGridHighlightsTheRowAgain) {
    // The three ways out are a click, Alt+E (the accelerator in "&Esci"), and Return, which
    // reaches OKButton because it holds the focus when the sheet opens.
    for (const char* close : {"click OKButton", "key E+Alt", "key Return"}) {
        SCOPED_TRACE(close);
        // After "alfa", row 5 holds GAMMA, the fixture's sixth locality. The first state is taken
        // after Esc, so it shows the sheet still open.
        auto states = drive(dir.path(), "type alfa\ndblclick StringGrid1 5\nkey Escape\nstate\n" +
                                            QString(close) + "\nstate")
                          .states();
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(textOf(sheetOf(states[0]), "ELoc"), "GAMMA");
        EXPECT_FALSE(states[1].contains("sheet"));
        const QJsonObject grid = states[1]["StringGrid1"].toObject();
        EXPECT_TRUE(grid["focus"].toBool());
        // The selection must be back on row 5, the row the sheet was opened from, and GAMMA's
        // notes line must show again.
        EXPECT_EQ(grid["selection"].toArray(), (QJsonArray{0, 5, 2, 5}));
        EXPECT_EQ(states[1]["notes"].toObject()["text"].toString(), "NOTA GAMMA");
        EXPECT_TRUE(states[1]["notes"].toObject()["visible"].toBool());
    }
}

// A row whose lists have no entry (the locality index is missing, so the
// window was never filled) ends the opening with the error report, and no
// sheet is left behind.
TEST_F(LocalitySheet, ARowWithoutEntriesIsReportedAndLeavesNoSheet) {
    dir.remove("localita.lox");
    auto run = drive(dir.path(), "dblclick StringGrid1 0\nstate");
    // The report carries the index 0 that was out of range, and the main window CapF stays the
    // active one.
    EXPECT_EQ(run.messages().back(), "Lumetra|stop|Indice di lista fuori dai limiti (0)");
    EXPECT_FALSE(run.state().contains("sheet"));
    EXPECT_EQ(run.state()["active"].toString(), "CapF");
}

} // namespace
} // namespace lumetra::test
