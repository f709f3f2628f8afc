// The main window on small data sets: start-up, the three search modes, the
// incremental search, the hint line and help.
#include "common/io_error.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/program_dir.h"
#include "support/qt_print.h"

#include <QJsonArray>

#include <fstream>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

QString firstCell(const QJsonObject& state) {
    return state["StringGrid1"].toObject()["cells"].toArray()[0].toArray()[0].toString();
}

// Collects cell index of every row of StringGrid1 in row order, so each test can compare a whole
// column of the page at once.
QStringList column(const QJsonObject& state, int index) {
    QStringList cells;
    for (const auto& row : state["StringGrid1"].toObject()["cells"].toArray())
        cells << row[index].toString();
    return cells;
}

// Column 0 holds the locality name in every search mode, which is why the postal-code and province
// cases compare names too.
QStringList column0(const QJsonObject& state) {
    return column(state, 0);
}

// The scroll thumb's position, which the tests use to tell where in the ordering the shown page
// begins.
int thumb(const QJsonObject& state) {
    return state["ScrollBar1"].toObject()["position"].toInt();
}

// Each test gets its own fixture and so a fresh folder of sample localities and provinces with no
// street cities; a test may remove or patch files in dir before it drives the program.
class MainWindow : public ::testing::Test {
protected:
    ProgramDir dir{sampleLocalities(), sampleProvinces()};
};

// With nothing typed, the program shows the first eight of the fifteen locality records, and the
// scroll bar's maximum equals RecordCount.
TEST_F(MainWindow, StartsInLocalityModeOnTheFirstPage) {
    auto run = drive(dir.path(), "state");
    EXPECT_TRUE(run.messages().empty());
    auto s = run.state();
    EXPECT_EQ(s["active"].toString(), "CapF");
    EXPECT_EQ(s["caption"].toString(), "Lumetra");
    EXPECT_EQ(s["SearchMode"].toString(), "localita");
    EXPECT_EQ(s["KeyLen"].toInt(), 3);
    EXPECT_EQ(s["RecordCount"].toInt(), 15);
    EXPECT_EQ(s["TopRecord"].toInt(), 8);
    EXPECT_EQ(s["Label2"].toString(), "Località");
    EXPECT_EQ(s["Cerca"].toObject()["hint"].toString(),
              "Immetti la Località anche parziale da ricercare");
    EXPECT_EQ(s["Cerca"].toObject()["maxLength"].toInt(), 30);
    EXPECT_TRUE(s["Cerca"].toObject()["focus"].toBool());
    // rows joins each row's cells with '|', so this checks name, province and postal code of the
    // first row in one comparison.
    EXPECT_EQ(rows(s["StringGrid1"].toObject()).front(), "ABANO TERME|PD|35031");
    EXPECT_EQ(column0(s).size(), 8);
    EXPECT_EQ(column0(s).last(), "BOLOGNA");
    EXPECT_EQ(thumb(s), 0);
    EXPECT_EQ(s["ScrollBar1"].toObject()["max"].toInt(), 15);
    EXPECT_FALSE(s["notes"].toObject()["visible"].toBool());
}

// One incremental search: an optional mode switch, the text typed into Cerca, and the page and
// thumb position expected afterwards.
struct SearchCase {
    const char* name;
    const char* menu; // the mode's menu item, or nullptr for locality mode
    const char* typed;
    QStringList expectedRows; // column 0 of every row shown
    int thumb;
    // Left empty, column 2 is not checked at all.
    QStringList codes = {}; // column 2 of every row shown, where given
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class Search : public MainWindow, public ::testing::WithParamInterface<SearchCase> {};

// The script is an optional "menu" line, then "type" and one "state", so the single snapshot read
// back is the one after the search.
TEST_P(Search, ShowsTheFirstMatchingEntry) {
    const SearchCase& c = GetParam();
    QString script;
    // With no menu item the program stays in locality mode, the mode it starts in.
    if (c.menu)
        script += QString("menu %1\n").arg(c.menu);
    script += QString("type %1\nstate\n").arg(c.typed);
    auto s = drive(dir.path(), script).state();
    EXPECT_EQ(column0(s), c.expectedRows);
    // Checking codes only where given keeps the cases that care just about names short.
    if (!c.codes.isEmpty()) {
        EXPECT_EQ(column(s, 2), c.codes);
    }
    EXPECT_EQ(thumb(s), c.thumb);
    // A fresh search puts the grid on row 0 and resets SavedRow; AnUnchangedTextChangesNothing
    // relies on this to tell a rerun search from none.
    EXPECT_EQ(s["StringGrid1"].toObject()["row"].toInt(), 0);
    EXPECT_EQ(s["SavedRow"].toInt(), 0);
}

// The first page in locality order; a search that finds nothing falls back to it, with the thumb
// at 0.
const QStringList kFirstPage{"ABANO TERME", "ABBADIA LARIANA", "ABBIATEGRASSO",
                             "ACERRA",      "ACQUI TERME",     "BARI",
                             "BARLETTA",    "BOLOGNA"};
// The first page in postal-code order; ROMA appears twice because the ordering has one entry per
// code rather than per locality.
const QStringList kFirstCapPage{"ROMA",          "ROMA",   "CAGLIARI",        "ACQUI TERME",
                                "ABBIATEGRASSO", "MILANO", "ABBADIA LARIANA", "ZUGLIO"};

// In the "FourLetters", "TwoLetterName" and "LastEntry" cases the page runs from the match to the
// end of the ordering, so fewer than eight rows appear: "zug" at thumb 12 shows only ZUGLIO.
// "CapNoMatch" differs from "CapRefined" in its last digit only, and falls back to kFirstCapPage.
// "ProvinceMaxLength" expects exactly what "Province" does, because the third letter of "mix"
// never reaches the box.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, Search,
    ::testing::Values(
        // One letter: the run of the first key beginning with it, thumb two before it.
        // A comune with several codes (BARI) has an empty code cell.
        SearchCase{"OneLetter",
                   nullptr,
                   "b",
                   {"BARI", "BARLETTA", "BOLOGNA", "BOLZANO", "CAGLIARI", "FORLI'", "MILANO", "RO"},
                   3,
                   {"", "76121", "40121", "39100", "09121", "47121", "20121", "44030"}},
        SearchCase{"ThreeLetters",
                   nullptr,
                   "bol",
                   {"BOLOGNA", "BOLZANO", "CAGLIARI", "FORLI'", "MILANO", "RO", "ROMA", "ZUGLIO"},
                   5},
        // A fourth letter finds the first of the run that begins with all four;
        // near the end of the ordering the window shows fewer rows.
        SearchCase{"FourLetters",
                   nullptr,
                   "bolz",
                   {"BOLZANO", "CAGLIARI", "FORLI'", "MILANO", "RO", "ROMA", "ZUGLIO"},
                   6},
        SearchCase{"NoMatchInTheRun", nullptr, "bolx", kFirstPage, 0},
        SearchCase{"NoMatchingKey", nullptr, "x", kFirstPage, 0},
        SearchCase{"TwoLetterName", nullptr, "ro", {"RO", "ROMA", "ZUGLIO"}, 10},
        SearchCase{"LastEntry", nullptr, "zug", {"ZUGLIO"}, 12},
        SearchCase{
            "Apostrophe", nullptr, "forli'", {"FORLI'", "MILANO", "RO", "ROMA", "ZUGLIO"}, 8},
        // Postal-code mode refines within the run of the first three digits.
        SearchCase{"CapPrefix",
                   "perCAP1",
                   "2",
                   {"ABBIATEGRASSO", "MILANO", "ABBADIA LARIANA", "ZUGLIO", "ABANO TERME",
                    "BOLZANO", "BOLOGNA", "RO"},
                   2},
        SearchCase{"CapRefined", "perCAP1", "70123", {"BARI", "BARLETTA", "ACERRA"}, 12},
        SearchCase{"CapNoMatch", "perCAP1", "70122", kFirstCapPage, 0},
        // Province mode: one letter takes the first province code beginning
        // with it. BARI, with several codes, has an empty code cell, as in
        // locality mode.
        SearchCase{"ProvinceLetter",
                   "perProvincia1",
                   "b",
                   {"BARI", "BOLOGNA", "BARLETTA", "BOLZANO", "CAGLIARI", "FORLI'", "RO",
                    "ABBADIA LARIANA"},
                   0,
                   {"", "40121", "76121", "39100", "09121", "47121", "44030", "23821"}},
        SearchCase{"Province",
                   "perProvincia1",
                   "mi",
                   {"ABBIATEGRASSO", "MILANO", "ACERRA", "ABANO TERME", "ROMA", "ZUGLIO"},
                   7},
        // The box takes two characters in province mode.
        SearchCase{"ProvinceMaxLength",
                   "perProvincia1",
                   "mix",
                   {"ABBIATEGRASSO", "MILANO", "ACERRA", "ABANO TERME", "ROMA", "ZUGLIO"},
                   7}),
    CaseName());

// The second Escape on an already empty box must give a state equal to the first in every field,
// so emptying the box is idempotent.
TEST_F(MainWindow, EscapeEmptiesTheBoxAndShowsTheFirstPage) {
    auto run = drive(dir.path(), "type bolz\nkey Escape\nstate\nkey Escape\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["Cerca"].toObject()["text"].toString(), "");
    EXPECT_EQ(column0(states[0]), kFirstPage);
    EXPECT_EQ(thumb(states[0]), 0);
    // Comparing whole snapshots also covers the grid, notes and scroll bar, not only the fields
    // checked above.
    EXPECT_EQ(states[1], states[0]);
}

TEST_F(MainWindow, TheBoxTurnsLettersIntoCapitalsTheDataCanHold) {
    // ì takes the postal form, ß is written SS as in the data; µ has no
    // capital in Windows-1252 and stays; ł cannot be stored at all.
    auto s = drive(dir.path(), "type forlì ßµłz\nstate").state();
    EXPECT_EQ(s["Cerca"].toObject()["text"].toString(), "FORLI' SSµZ");
}

// Enter moves the focus from Cerca to the grid; the selection, read as left, top, right, bottom,
// covers the three columns of row 0.
TEST_F(MainWindow, EnterMovesToTheGridAndHighlightsItsRow) {
    auto s = drive(dir.path(), "key Return\nstate").state();
    EXPECT_TRUE(s["StringGrid1"].toObject()["focus"].toBool());
    EXPECT_FALSE(s["Cerca"].toObject()["focus"].toBool());
    EXPECT_EQ(s["StringGrid1"].toObject()["selection"].toArray(), (QJsonArray{0, 0, 2, 0}));
}

// A mode switch clears the typed text and LastSearchText and shows the first page of the new
// ordering.
TEST_F(MainWindow, SwitchingModeEmptiesTheBoxAndShowsTheNewOrdering) {
    auto s = drive(dir.path(), "type bo\nmenu perCAP1\nstate").state();
    EXPECT_EQ(s["Cerca"].toObject()["text"].toString(), "");
    EXPECT_EQ(s["Cerca"].toObject()["hint"].toString(),
              "Immetti il C.A.P. anche parziale da ricercare");
    EXPECT_EQ(s["Cerca"].toObject()["maxLength"].toInt(), 5);
    EXPECT_EQ(s["Label2"].toString(), "C.A.P.");
    EXPECT_EQ(s["SearchMode"].toString(), "cap");
    // Postal-code mode has 17 entries against 15 localities, and its first page shows the thumb at
    // 9 rather than 0.
    EXPECT_EQ(s["RecordCount"].toInt(), 17);
    EXPECT_EQ(column0(s), kFirstCapPage);
    EXPECT_EQ(thumb(s), 9);
    EXPECT_EQ(s["ScrollBar1"].toObject()["max"].toInt(), 17);
    EXPECT_EQ(s["LastSearchText"].toString(), "");

    // A second, separate run from start-up to province mode, where the key is two characters long.
    auto pv = drive(dir.path(), "menu perProvincia1\nstate").state();
    EXPECT_EQ(pv["Label2"].toString(), "Provincia");
    EXPECT_EQ(pv["Cerca"].toObject()["hint"].toString(), "Immetti la Provincia (PV) da ricercare");
    EXPECT_EQ(pv["KeyLen"].toInt(), 2);
    EXPECT_EQ(thumb(pv), 9);
}

// Down moves SavedRow to 1; Ctrl+A then "type b" replaces "B" with "B". Had the search run again,
// SavedRow would have gone back to 0 as in the Search cases, so SavedRow still at 1 and the grid
// unchanged prove it did not.
TEST_F(MainWindow, AnUnchangedTextChangesNothing) {
    // Retyping the same text over itself: the search does not run again.
    auto run = drive(dir.path(),
                     "type b\nkey Return\nkey Down\nkey Escape\nstate\nkey A+Ctrl\ntype b\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0]["Cerca"].toObject()["focus"].toBool());
    EXPECT_EQ(states[0]["Cerca"].toObject()["text"].toString(), "B");
    EXPECT_EQ(states[0]["SavedRow"].toInt(), 1);
    EXPECT_EQ(states[1]["SavedRow"].toInt(), 1);
    EXPECT_EQ(states[1]["StringGrid1"], states[0]["StringGrid1"]);
    EXPECT_EQ(thumb(states[1]), thumb(states[0]));
}

// The "&Ricerca" menu marks the mode in use; a switch that fails for a missing
// file leaves the mark on the mode that stays.
TEST_F(MainWindow, TheSearchMenuChecksTheModeInUse) {
    // Without locacap.cox the switch to postal-code mode fails with one box, so the third snapshot
    // must still show province mode both checked and in use.
    dir.remove("locacap.cox");
    auto run = drive(dir.path(), "state\nmenu perProvincia1\nstate\nmenu perCAP1\nstate\n"
                                 "menu perLocalit1\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(run.messages().size(), 1u);
    const char* const checked[] = {"perLocalit1", "perProvincia1", "perProvincia1", "perLocalit1"};
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i]["checkedMode"].toString(), checked[i]) << i;
        // SearchMode is never "cap" here, because the postal-code switch never succeeds.
        EXPECT_EQ(states[i]["SearchMode"].toString(),
                  QString(checked[i]) == "perLocalit1" ? "localita" : "pv")
            << i;
    }
}

// A missing index file of one mode. notesReset tells whether the failed switch clears RowNote to
// empty entries or leaves the locality page's notes as they were.
struct MissingFileCase {
    const char* file;
    const char* menu;
    const char* message;
    bool notesReset;
    friend void PrintTo(const MissingFileCase& c, std::ostream* os) { *os << c.file; }
};

class MissingFile : public MainWindow, public ::testing::WithParamInterface<MissingFileCase> {};

// "type b" first puts locality mode on the page that begins with BARI at thumb 3; after the failed
// switch that exact page, text and mode must remain.
TEST_P(MissingFile, IsReportedAndTheModeStays) {
    const MissingFileCase& c = GetParam();
    dir.remove(c.file);
    auto run = drive(dir.path(), QString("type b\nmenu %1\nstate").arg(c.menu));
    ASSERT_EQ(run.messages().size(), 1u);
    // Each message reads caption|icon|text, here the program's caption and the stop icon.
    EXPECT_EQ(run.messages()[0], QString("Lumetra|stop|") + c.message);
    auto s = run.state();
    EXPECT_EQ(s["SearchMode"].toString(), "localita");
    EXPECT_EQ(s["Cerca"].toObject()["text"].toString(), "B");
    EXPECT_EQ(firstCell(s), "BARI");
    EXPECT_EQ(thumb(s), 3);
    // A reset gives nine empty notes, one more than the eight rows; otherwise the first note stays
    // BARI's code range and the other seven are empty.
    QJsonArray expectedNotes;
    if (c.notesReset)
        for (int i = 0; i < 9; ++i)
            expectedNotes.append("");
    else
        expectedNotes = {"CAP DA 70121 A 70123", "", "", "", "", "", "", ""};
    EXPECT_EQ(s["RowNote"].toArray(), expectedNotes);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, MissingFile,
    ::testing::Values(
        MissingFileCase{"locacap.cod", "perCAP1",
                        "L'indice delle località per C.A.P. (locacap.cod) è mancante!\rNon è "
                        "possibile eseguire la ricerca per C.A.P.",
                        true},
        MissingFileCase{"locacap.cox", "perCAP1",
                        "L'indice delle località per C.A.P. (locacap.cox) è mancante!\rNon è "
                        "possibile eseguire la ricerca per C.A.P.",
                        false},
        MissingFileCase{"locapv.cod", "perProvincia1",
                        "L'indice delle località per Provincia (locapv.cod) è mancante!\rNon è "
                        "possibile eseguire la ricerca per Provincia.",
                        true},
        MissingFileCase{"locapv.cox", "perProvincia1",
                        "L'indice delle località per Provincia (locapv.cox) è mancante!\rNon è "
                        "possibile eseguire la ricerca per Provincia",
                        false}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so "locacap.cod" becomes
        // "locacap_cod".
        std::string name = test.param.file;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

// Without localita.loc the stop box is shown and the program ends before it answers any "state",
// still with exit code 0.
TEST_F(MainWindow, WithoutLocalityFileTheProgramEnds) {
    dir.remove("localita.loc");
    auto run = drive(dir.path(), "state");
    ASSERT_EQ(run.messages().size(), 1u);
    EXPECT_EQ(run.messages()[0], "Lumetra|stop|Il database delle località\r(localita.loc)\rè "
                                 "mancante!\rApplicazione non eseguibile.");
    EXPECT_TRUE(run.states().empty());
    EXPECT_TRUE(run.lines.back()["terminated"].toBool());
    EXPECT_EQ(run.exitCode, 0);
}

// A missing province table gives an information box, not a stop box, and locality searches still
// find their entries.
TEST_F(MainWindow, WithoutProvinceTableTheProgramRuns) {
    dir.remove("cap.pv");
    auto run = drive(dir.path(), "type zug\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    EXPECT_EQ(run.messages()[0], "Lumetra|information|Il database delle Provincie (cap.pv) è "
                                 "mancante!\rL'applicazione può essere comunque eseguita.");
    EXPECT_EQ(firstCell(run.state()), "ZUGLIO");
}

// The one box comes at start-up; afterwards typing, Enter and the keys change nothing: the record
// count stays 0 while the grid keeps its eight rows and the notes their nine entries.
TEST_F(MainWindow, WithoutLocalityIndexNothingIsSearched) {
    dir.remove("localita.lox");
    auto run = drive(dir.path(), "state\ntype b\nkey Return\nkey Down\nkey PageDown\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    EXPECT_EQ(run.messages()[0], "Lumetra|stop|L'indice delle località (localita.lox) è "
                                 "mancante!\rNon è possibile eseguire la ricerca per Località");
    auto before = run.states()[0];
    auto after = run.state();
    EXPECT_EQ(after["RecordCount"].toInt(), 0);
    EXPECT_EQ(after["TopRecord"].toInt(), 0);
    EXPECT_EQ(after["StringGrid1"].toObject()["rowCount"].toInt(), 8);
    EXPECT_EQ(after["StringGrid1"].toObject()["cells"], before["StringGrid1"].toObject()["cells"]);
    EXPECT_EQ(after["RowNote"].toArray().size(), 9);
    // The other modes still work.
    auto cap = drive(dir.path(), "menu perCAP1\ntype 7\nstate").state();
    EXPECT_EQ(firstCell(cap), "BARI");
}

// Entries of locacap.cod are 8 bytes long; offset 3 * 8 + 6 = 30 is the record number field of
// entry 3, counted from zero. The bytes 0xFF, 0x7F read little-endian give 32767, and the message
// counts from one, hence "record 4".
TEST_F(MainWindow, ADamagedEntryIsAnErrorAndKeepsTheRowsBeforeIt) {
    // Entry 3 of locacap.cod leads to record 32767 of a 15-record locality file.
    {
        std::fstream cod(dir / "locacap.cod", std::ios::in | std::ios::out | std::ios::binary);
        cod.seekp(3 * 8 + 6);
        cod.put(char(0xFF)).put(char(0x7F));
    }
    auto run = drive(dir.path(), "menu perCAP1\nstate\nmenu perLocalit1\ntype zug\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    // The message names both files by their full paths inside the test folder.
    const QString folder = QString::fromStdString(dir.path().string());
    EXPECT_EQ(run.messages()[0],
              "Lumetra|stop|Errore di I/O su " + folder +
                  "/locacap.cod: il record 4 rimanda al record 32767, fuori da " + folder +
                  "/localita.loc (15 record)\r" + IoErrorRemedy);
    auto s = run.states()[0];
    // The three entries before the damaged one stay on the page, with one note each; the page
    // stops at the error.
    EXPECT_EQ(column0(s), (QStringList{"ROMA", "ROMA", "CAGLIARI"}));
    EXPECT_EQ(s["RowNote"].toArray().size(), 3);
    // The program goes on: another mode works.
    EXPECT_EQ(firstCell(run.state()), "ZUGLIO");
}

// Hovering "none" leaves the last hint in place rather than clearing the line.
TEST_F(MainWindow, HintLineFollowsThePointer) {
    auto run = drive(dir.path(), "hover Cerca\nstate\nhover StringGrid1\nstate\nhover none\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["CapHint"].toString(), "Immetti la Località anche parziale da ricercare");
    EXPECT_EQ(states[1]["CapHint"].toString(), "Doppio click o Invio per dettagli");
    EXPECT_EQ(states[2]["CapHint"].toString(), "Doppio click o Invio per dettagli");
}

// A window that takes the hint event over, or a sheet, closed in each way it
// can close: the pointer then moves over the window below, whose hint line
// follows it again (and the driver lives on to say so).
struct HoverStep {
    // The control to hover, the hint line expected to show its hint, and that hint's text.
    const char* control;
    const char* line; // "CapHint" in the main window, "ZoneHint" in the street window
    const char* hint;
};

struct ClosedWindowCase {
    const char* name;
    // The script ends with the window already closed; the hover steps are appended after it.
    const char* script; // opens a window and closes it
    std::vector<HoverStep> hovers;
    friend void PrintTo(const ClosedWindowCase& c, std::ostream* os) { *os << c.name; }
};

const HoverStep kOverSearchBox{"Cerca", "CapHint",
                               "Immetti la Località anche parziale da ricercare"};
const HoverStep kOverGrid{"StringGrid1", "CapHint", "Doppio click o Invio per dettagli"};
const HoverStep kOverStreetBox{"CercaZona", "ZoneHint",
                               "Immetti la via o piazza, anche parziale, da ricercare"};

class AfterAWindowCloses : public ::testing::TestWithParam<ClosedWindowCase> {};

// Each hover step adds a "hover" and a "state" line, so the snapshots match the steps one for one.
TEST_P(AfterAWindowCloses, TheHintLineBelowFollowsThePointer) {
    const ClosedWindowCase& c = GetParam();
    const ProgramDir dir{sampleLocalities(), sampleProvinces(), {{"roma", numberedStreets(20)}}};
    QString script = c.script;
    for (const HoverStep& step : c.hovers)
        script += QString("hover %1\nstate\n").arg(step.control);
    const DriveRun run = drive(dir.path(), script);
    EXPECT_EQ(run.exitCode, 0);
    const auto states = run.states();
    ASSERT_EQ(states.size(), c.hovers.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        const HoverStep& step = c.hovers[i];
        SCOPED_TRACE(step.control);
        // The street window's hint line is read from the "Zone" part of the snapshot, the main
        // window's from its top level.
        const QJsonObject window =
            QString(step.line) == "ZoneHint" ? states[i]["Zone"].toObject() : states[i];
        EXPECT_EQ(window[step.line].toString(), step.hint);
    }
}

// "InfoBoxLeftFromItsButton" and the street-window cases hover the closing button first, so the
// pointer starts inside the closed window. "StreetSheetInTheStreetWindow" closes only the sheet:
// the street window stays open and its own hint line must follow.
INSTANTIATE_TEST_SUITE_P(
    Windows, AfterAWindowCloses,
    ::testing::Values(
        ClosedWindowCase{"InfoBoxByOk",
                         "menu InformazionesuLumetra1\nclick BitBtn1\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{"InfoBoxByEnter",
                         "menu InformazionesuLumetra1\nkey Return\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{"InfoBoxByTheWindowManager",
                         "menu InformazionesuLumetra1\nclose\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{"InfoBoxLeftFromItsButton",
                         "menu InformazionesuLumetra1\nhover BitBtn1\nclick BitBtn1\n",
                         {kOverGrid, kOverSearchBox}},
        ClosedWindowCase{"StreetWindowByEsci",
                         "menu Stradari1\nhover BitBtn1\nclick BitBtn1\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{"StreetWindowByTheWindowManager",
                         "menu Stradari1\nclose\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{"LocalitySheet",
                         "key Return\nkey Return\nclick OKButton\n",
                         {kOverSearchBox, kOverGrid}},
        ClosedWindowCase{
            "StreetSheetInTheStreetWindow",
            "menu Stradari1\ncity 20\ntype VIA\nkey Return\nkey Return\n"
            "hover OKButton\nclick OKButton\n",
            {kOverStreetBox, {"StringGrid2", "ZoneHint", "Doppio click o Invio per dettagli"}}},
        ClosedWindowCase{"StreetSheetAndTheStreetWindow",
                         "menu Stradari1\ncity 20\ntype VIA\nkey Return\nkey Return\n"
                         "click OKButton\nclose\n",
                         {kOverSearchBox, kOverGrid}}),
    CaseName());

// A mode chosen by keyboard from the "Ricerca" menu, with the pointer resting
// on the search box: the hint line shows the new mode's hint at once, with
// the focus in the box or in the grid, also once the Info box has been open
// (whose closing gave the hint event back to the main window).
TEST_F(MainWindow, AModeChosenByKeyboardShowsItsHintAtOnce) {
    // Two runs: one straight from start-up, and one that first opens the Info box and closes it
    // with Enter.
    for (const char* before : {"", "menu InformazionesuLumetra1\nkey Return\n"}) {
        SCOPED_TRACE(before);
        // Alt+R with C, then P, chooses the postal-code and province modes; Enter then moves the
        // focus into the grid before L chooses locality mode, so the hint is checked with the
        // focus in both places.
        auto run = drive(dir.path(), QString(before) +
                                         "hover Cerca\nkey R+Alt\nkey C\nstate\nkey R+Alt\nkey P\n"
                                         "state\nkey Return\nkey R+Alt\nkey L\nstate");
        EXPECT_EQ(run.exitCode, 0);
        const auto states = run.states();
        ASSERT_EQ(states.size(), 3u);
        const char* const captions[] = {"C.A.P.", "Provincia", "Località"};
        const char* const hints[] = {"Immetti il C.A.P. anche parziale da ricercare",
                                     "Immetti la Provincia (PV) da ricercare",
                                     "Immetti la Località anche parziale da ricercare"};
        for (std::size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE(captions[i]);
            EXPECT_EQ(states[i]["Label2"].toString(), captions[i]);
            EXPECT_EQ(states[i]["CapHint"].toString(), hints[i]);
        }
    }
}

// F1 in the search box, Enter to move to the grid, F1 again, then the help menu item: three
// requests, each naming cap.hlp in the program's folder.
TEST_F(MainWindow, F1OpensTheHelpContentsWhereverTheFocusIs) {
    auto run = drive(dir.path(), "key F1\nkey Return\nkey F1\nmenu Aiuto2");
    int helps = 0;
    for (const auto& line : run.lines)
        if (line.contains("help")) {
            EXPECT_EQ(line["help"].toString(),
                      QString::fromStdString((dir.path() / "cap.hlp").string()));
            ++helps;
        }
    EXPECT_EQ(helps, 3);
}

// While the Info box is open the grid has lost the focus: no row is
// highlighted and the notes line of its row (ABBIATEGRASSO's) is hidden.
TEST_F(MainWindow, AfterTheInfoBoxTheGridShowsItsRowAgain) {
    // Enter and two Downs put the grid on row 2, ABBIATEGRASSO of kFirstPage, before the Info box
    // opens.
    auto run = drive(dir.path(), "key Return\nkey Down\nkey Down\nmenu InformazionesuLumetra1\n"
                                 "state\nclose\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["active"].toString(), "AboutBox");
    EXPECT_EQ(states[0]["about"].toObject()["caption"].toString(), "Info");
    // Column 3 lies beyond the grid's three columns, so this selection highlights no cell.
    EXPECT_EQ(states[0]["StringGrid1"].toObject()["selection"].toArray(), (QJsonArray{3, 2, 3, 2}));
    EXPECT_FALSE(states[0]["notes"].toObject()["visible"].toBool());
    EXPECT_EQ(states[1]["notes"].toObject()["text"].toString(), "FRAZIONE DI PROVA");
    EXPECT_TRUE(states[1]["notes"].toObject()["visible"].toBool());
    EXPECT_EQ(states[1]["active"].toString(), "CapF");
    EXPECT_EQ(states[1]["SavedRow"].toInt(), 2);
    EXPECT_TRUE(states[1]["StringGrid1"].toObject()["focus"].toBool());
    // Once the box closes, the selection spans the three columns of row 2 again and SavedRow still
    // holds 2.
    EXPECT_EQ(states[1]["StringGrid1"].toObject()["selection"].toArray(), (QJsonArray{0, 2, 2, 2}));
}

// "Esci" ends the program before the following "state" is answered, so no snapshot comes back.
TEST_F(MainWindow, EsciEndsTheProgram) {
    auto run = drive(dir.path(), "menu Esci1\nstate");
    EXPECT_TRUE(run.states().empty());
    EXPECT_TRUE(run.lines.back()["terminated"].toBool());
}

} // namespace
} // namespace lumetra::test
