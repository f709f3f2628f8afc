// The street window: opening it, choosing a city and finding a street.
#include "support/drive.h"
#include "support/program_dir.h"

#include <QFile>
#include <QJsonArray>
#include <QPoint>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace lumetra::test {
namespace {

// Builds Roma's fourteen streets out of alphabetical order. kFirstPage expects the window to show
// them sorted, so the order given here is not the order read back. Every street shares the same
// second to fifth fields. Only the sixth, the civic-numbers text, varies: three streets have it
// and the rest leave it empty.
Rows romaStreets() {
    auto street = [](const char* via, const char* civici = "") {
        return std::vector<std::string>{via, "VIA", "RM", "00185", "ROMA 1", civici};
    };
    return {street("VIA FLAMINIA", "DA 1 A 99"),
            street("VIALE TRASTEVERE"),
            street("VICOLO STRETTO"),
            street("LARGO ARGENTINA"),
            street("PIAZZA VENEZIA", "TUTTI"),
            street("PIAZZA NAVONA"),
            street("VALLE GIULIA"),
            street("VIA APPIA"),
            street("VIA CASSIA"),
            street("VIA DEL CORSO", "DA 1 A 99"),
            street("VIALE ALDO MORO"),
            street("VICOLO DEL PIEDE"),
            street("VIGNA MURATA"),
            street("VILLA ADA")};
}

// Milano without any civic-numbers text: no civic file is built.
Rows milanoStreets() {
    // Nine numbered streets whose sixth field is emptied below, so Milano has streets but no
    // civic-numbers text. Choosing it (index 12) is expected to warn that milano.civ is missing.
    Rows rows = numberedStreets(9);
    for (auto& row : rows)
        row[5].clear();
    return rows;
}

// Each helper below reads the street window's part of a state dump, which sits under the "Zone"
// key. A state without that window gives an empty object, so the lookups return empty or zero
// values instead of failing.
QJsonObject zone(const QJsonObject& state) {
    return state["Zone"].toObject();
}

// Collects the first cell of each grid row, the street name, in row order. A page with fewer than
// seven rows gives a shorter list, which the "vial" and "vil" search cases rely on.
QStringList streets(const QJsonObject& state) {
    QStringList names;
    for (const auto& row : zone(state)["StringGrid2"].toObject()["cells"].toArray())
        names << row.toArray()[0].toString();
    return names;
}

// The scroll bar's position. In these tests it sits two below the record shown in row 0 and stops
// at 0 near the start: record 8 in row 0 gives 6, and record 2 gives 0.
int bar(const QJsonObject& state) {
    return zone(state)["ScrollBar2"].toObject()["position"].toInt();
}

// Roma's first seven streets in alphabetical order, records 0 to 6. Seven is the grid's row count,
// so this page is what a fresh city, an emptied box or a search with no match shows.
const QStringList kFirstPage{"LARGO ARGENTINA", "PIAZZA NAVONA", "PIAZZA VENEZIA", "VALLE GIULIA",
                             "VIA APPIA",       "VIA CASSIA",    "VIA DEL CORSO"};

// Gives each test its own program folder with twenty numbered localities and four street sets. The
// tests reach these through the city list: index 20 opens roma, 25 mestre, 19 regcal and 12
// milano, while index 0, ancona, has no files here.
class StreetWindow : public ::testing::Test {
protected:
    ProgramDir dir{numberedLocalities(20),
                   sampleProvinces(),
                   {{"roma", romaStreets()},
                    {"mestre", numberedStreets(10)},
                    {"regcal", numberedStreets(9)},
                    {"milano", milanoStreets()}}};

    // Builds the absolute path that the program prints in its messages, so that expected texts can
    // be compared whole.
    QString path(const std::string& file) const {
        return QString::fromStdString((dir.path() / file).string());
    }
};

TEST_F(StreetWindow, OpensInPlaceOfTheMainWindowWithNoCityChosen) {
    // Opening the window gives it the focus, and the main window's own "visible" flag goes false
    // because the street window takes its place.
    auto s = drive(dir.path(), "menu Stradari1\nstate").state();
    EXPECT_EQ(s["active"].toString(), "Zone");
    EXPECT_FALSE(s["visible"].toBool());
    auto z = zone(s);
    EXPECT_EQ(z["caption"].toString(), "Ricerca Vie o Piazze");
    // With no city chosen, the list has no selected index and the result controls stay hidden. The
    // list sits at 48, lower than the 20 it moves to once a city is chosen, and Label2 stays three
    // pixels below it.
    EXPECT_EQ(z["ComboBox1"].toObject()["index"].toInt(), -1);
    EXPECT_EQ(z["ComboBox1"].toObject()["count"].toInt(), 28);
    EXPECT_EQ(z["ComboBox1"].toObject()["top"].toInt(), 48);
    EXPECT_EQ(z["Label2"].toObject()["top"].toInt(), 51);
    for (const char* hidden : {"LCapGen", "Label1", "Panel2"})
        EXPECT_FALSE(z[hidden].toBool()) << hidden;
    EXPECT_FALSE(z["ECapGen"].toObject()["visible"].toBool());
    EXPECT_FALSE(z["CercaZona"].toObject()["visible"].toBool());
}

TEST_F(StreetWindow, WithoutTheZoneFolderItDoesNotOpen) {
    // With the whole zone folder gone, the menu command stops at a single message of the form
    // title|icon|text, with its lines split by carriage returns. The main window keeps the focus,
    // and no "Zone" key appears because the street window never opens.
    dir.remove("zone");
    auto run = drive(dir.path(), "menu Stradari1\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    EXPECT_EQ(run.messages()[0], "Lumetra|stop|La directory " + path("zone") + "\rnon esiste !");
    auto s = run.state();
    EXPECT_EQ(s["active"].toString(), "CapF");
    EXPECT_TRUE(s["visible"].toBool());
    EXPECT_FALSE(s.contains("Zone"));
}

// Where the zone folder is a link (the installed package's is, to
// /var/lib/lumetra/zone), a missing file or folder is named in the folder the
// link leads to, where the files are to be put; the cities there open.
TEST_F(StreetWindow, ThroughALinkedZoneFolderMissingFilesAreNamedWhereTheyGo) {
    namespace fs = std::filesystem;
    // Holds the folder that the absolute link leads to, outside the program folder. QTemporaryDir
    // removes it when the test ends.
    const QTemporaryDir elsewhere;
    const fs::path target = fs::path(elsewhere.path().toStdString()) / "zone";
    // Each case moves the real zone folder to where the link should lead and then links dir/zone
    // to it. The relative link "stradari" resolves beside the link itself, so its files end up in
    // dir/stradari.
    const struct {
        const char* name;
        fs::path link;   // what dir/zone links to
        fs::path folder; // where the files are
    } cases[] = {
        {"Absolute", target, target},
        {"Relative", "stradari", dir.path() / "stradari"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::rename(dir / "zone", c.folder);
        fs::create_directory_symlink(c.link, dir / "zone");
        const QString folder = QString::fromStdString(c.folder.string());
        // City 0 (ancona) has no files and city 12 (milano) has no civic file, so two messages
        // come, each naming the link's target folder. City 20 must still open its streets through
        // the link.
        const auto run = drive(dir.path(), "menu Stradari1\ncity 0\ncity 12\ncity 20\nstate");
        EXPECT_EQ(run.messages(),
                  (std::vector<QString>{"Ricerca Vie e/o Piazze|stop|Il file " + folder +
                                            "/ancona.loc\ro il file " + folder +
                                            "/ancona.lox\rè mancante !",
                                        "Ricerca Vie e/o Piazze|stop|Il file " + folder +
                                            "/milano.civ\rè mancante !\rNon verranno "
                                            "visualizzati i numeri civici e le note."}));
        EXPECT_EQ(streets(run.state()), kFirstPage);
        // The folder gone, the link leads nowhere: that folder is named.
        fs::rename(c.folder, dir / "moved");
        // With the folder moved away, only a link that leads nowhere remains. Opening the window
        // must then name the folder that the link pointed to.
        const auto gone = drive(dir.path(), "menu Stradari1\nstate");
        EXPECT_EQ(gone.messages(),
                  std::vector<QString>{"Lumetra|stop|La directory " + folder + "\rnon esiste !"});
        // Removes the link and puts the folder back as a real zone folder, so the next case starts
        // from the same layout as the first.
        fs::remove(dir / "zone");
        fs::rename(dir / "moved", dir / "zone");
    }
}

TEST_F(StreetWindow, ChoosingACityShowsItsFirstPage) {
    // Choosing a city moves the list up to 20 and shows the postal code, the result panel and the
    // labels. It also puts the focus in the empty search box.
    auto run = drive(dir.path(), "menu Stradari1\ncity 20\nstate");
    EXPECT_TRUE(run.messages().empty());
    auto s = run.state();
    auto z = zone(s);
    EXPECT_EQ(z["ECapGen"].toObject()["text"].toString(), "00100");
    EXPECT_EQ(z["ComboBox1"].toObject()["top"].toInt(), 20);
    EXPECT_EQ(z["Label2"].toObject()["top"].toInt(), 23);
    for (const char* shown : {"LCapGen", "Label1", "Panel2"})
        EXPECT_TRUE(z[shown].toBool()) << shown;
    EXPECT_TRUE(z["CercaZona"].toObject()["focus"].toBool());
    EXPECT_EQ(z["CercaZona"].toObject()["text"].toString(), "");
    EXPECT_EQ(streets(s), kFirstPage);
    EXPECT_EQ(z["StringGrid2"].toObject()["rowCount"].toInt(), 7);
    EXPECT_EQ(bar(s), 0);
    // The bar's maximum equals StreetCount, 14, rather than 14 minus one page.
    EXPECT_EQ(z["ScrollBar2"].toObject()["max"].toInt(), 14);
    auto zc = s["Zonec"].toObject();
    EXPECT_EQ(zc["StreetCount"].toInt(), 14);
    // Seven rows are shown but eight records are read, so the next record to read is 8 and the row
    // lists hold one entry more than the grid. For example, record 7 is VIA FLAMINIA, whose "DA 1
    // A 99" becomes the eighth civic entry.
    EXPECT_EQ(zc["StreetTopRecord"].toInt(), 8);
    EXPECT_TRUE(zc["HasCivici"].toBool());
    // The eighth street read stays as the eighth entry of the row lists.
    EXPECT_EQ(zc["StreetRowCiv"].toArray(),
              (QJsonArray{"", "", "TUTTI", "", "", "", "DA 1 A 99", "DA 1 A 99"}));
    EXPECT_EQ(zc["StreetRowCap"].toArray().size(), 8);
}

TEST_F(StreetWindow, CitiesOpenTheirOwnFiles) {
    struct Case {
        int index;
        const char* cap;
        const char* first;
    };
    // Each case gives a city index, the postal code it must show and its first street. Mestre and
    // regcal both use numbered streets, so both start at VIA S000.
    for (Case c : {Case{25, "30170", "VIA S000"}, Case{19, "89100", "VIA S000"},
                   Case{20, "00100", "LARGO ARGENTINA"}}) {
        auto run = drive(dir.path(), QString("menu Stradari1\ncity %1\nstate").arg(c.index));
        EXPECT_TRUE(run.messages().empty()) << c.index;
        auto z = zone(run.state());
        EXPECT_EQ(z["ECapGen"].toObject()["text"].toString(), c.cap);
        EXPECT_EQ(streets(run.state()).front(), c.first);
    }
}

TEST_F(StreetWindow, ACityWithoutStreetFileOrIndexIsRefused) {
    // Ancona (index 0) has neither file, while mestre keeps its street file but loses its index.
    // Both must be refused with the same message naming both files.
    dir.remove("zone/mestre.lox");
    for (auto [index, base] : {std::pair{0, "ancona"}, std::pair{25, "mestre"}}) {
        // Roma is chosen and searched first so the test can see the refusal undo that: the list
        // goes back to 48, the panel is hidden, and the box and the saved text are emptied.
        auto run = drive(dir.path(),
                         QString("menu Stradari1\ncity 20\ntype via\ncity %1\nstate").arg(index));
        ASSERT_EQ(run.messages().size(), 1u) << base;
        EXPECT_EQ(run.messages()[0],
                  QString("Ricerca Vie e/o Piazze|stop|Il file ") +
                      path(std::string("zone/") + base + ".loc") + "\ro il file " +
                      path(std::string("zone/") + base + ".lox") + "\rè mancante !");
        auto s = run.state();
        auto z = zone(s);
        EXPECT_EQ(z["ComboBox1"].toObject()["top"].toInt(), 48);
        EXPECT_FALSE(z["Panel2"].toBool());
        EXPECT_FALSE(z["LCapGen"].toBool());
        EXPECT_EQ(z["CercaZona"].toObject()["text"].toString(), "");
        EXPECT_EQ(s["Zonec"].toObject()["LastStreetText"].toString(), "");
        // The keys no longer reach the hidden results.
        EXPECT_FALSE(z["StringGrid2"].toObject()["focus"].toBool());
        // A second run adds PageDown and Down after the refusal. If those keys still reached the
        // grid, its street state would differ from the run without them.
        auto after = drive(dir.path(), QString("menu Stradari1\ncity 20\ntype via\ncity %1\n"
                                               "key PageDown\nkey Down\nstate")
                                           .arg(index))
                         .state();
        EXPECT_EQ(after["Zonec"], s["Zonec"]);
    }
    // Choosing the good city again brings its first page back.
    auto again = drive(dir.path(), "menu Stradari1\ncity 20\ncity 0\ncity 20\nstate").state();
    EXPECT_TRUE(zone(again)["Panel2"].toBool());
    EXPECT_EQ(streets(again), kFirstPage);
}

TEST_F(StreetWindow, ACityWithoutCivicFileOpensWithoutNotes) {
    // Return is pressed on a city that has no civic file. The warning appears once and the city
    // opens anyway, with HasCivici off and the notes hidden.
    auto run = drive(dir.path(), "menu Stradari1\ncity 12\nkey Return\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    EXPECT_EQ(run.messages()[0], "Ricerca Vie e/o Piazze|stop|Il file " + path("zone/milano.civ") +
                                     "\rè mancante !\rNon verranno visualizzati i numeri civici "
                                     "e le note.");
    auto s = run.state();
    EXPECT_FALSE(s["Zonec"].toObject()["HasCivici"].toBool());
    EXPECT_EQ(streets(s).front(), "VIA S000");
    EXPECT_FALSE(zone(s)["notes"].toObject()["visible"].toBool());
}

// One search case: the text typed into the box, the names expected on the page and the scroll
// position, which runs two below the first record shown.
struct TypingCase {
    const char* typed;
    QStringList shown;
    int bar;
    int city = 20; // Roma; 25, Venezia-Mestre, has ten numbered streets in one run
    // Lets gtest print only the typed text when it reports a case, instead of a byte dump of the
    // struct.
    friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.typed; }
};

// Parameterised over TypingCase and built on the fixture, so each case gets its own copy of the
// four cities.
class StreetSearch : public StreetWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(StreetSearch, ShowsTheFirstMatchingStreet) {
    auto s = drive(dir.path(), QString("menu Stradari1\ncity %1\ntype %2\nstate")
                                   .arg(GetParam().city)
                                   .arg(GetParam().typed))
                 .state();
    EXPECT_EQ(streets(s), GetParam().shown);
    EXPECT_EQ(bar(s), GetParam().bar);
    // Every match lands in row 0 of the grid, so the saved row is 0.
    EXPECT_EQ(s["Zonec"].toObject()["StreetSavedRow"].toInt(), 0);
}

// The bar values follow the first record shown minus two. "v" finds VALLE GIULIA, record 3, so the
// bar is 1, and "via" finds VIA APPIA, record 4, so it is 2. "vial" finds record 8, so the bar is
// 6, and only six rows show because the file ends at record 13.
INSTANTIATE_TEST_SUITE_P(
    StreetWindow, StreetSearch,
    ::testing::Values(
        // The first run whose key begins with the text; row 0 is its first street.
        TypingCase{"v",
                   {"VALLE GIULIA", "VIA APPIA", "VIA CASSIA", "VIA DEL CORSO", "VIA FLAMINIA",
                    "VIALE ALDO MORO", "VIALE TRASTEVERE"},
                   1},
        TypingCase{"vi",
                   {"VIA APPIA", "VIA CASSIA", "VIA DEL CORSO", "VIA FLAMINIA", "VIALE ALDO MORO",
                    "VIALE TRASTEVERE", "VICOLO DEL PIEDE"},
                   2},
        TypingCase{"via",
                   {"VIA APPIA", "VIA CASSIA", "VIA DEL CORSO", "VIA FLAMINIA", "VIALE ALDO MORO",
                    "VIALE TRASTEVERE", "VICOLO DEL PIEDE"},
                   2},
        // A fourth character: the first street of the run beginning with all of it.
        TypingCase{"vial",
                   {"VIALE ALDO MORO", "VIALE TRASTEVERE", "VICOLO DEL PIEDE", "VICOLO STRETTO",
                    "VIGNA MURATA", "VILLA ADA"},
                   6},
        TypingCase{"piazza v",
                   {"PIAZZA VENEZIA", "VALLE GIULIA", "VIA APPIA", "VIA CASSIA", "VIA DEL CORSO",
                    "VIA FLAMINIA", "VIALE ALDO MORO"},
                   0},
        TypingCase{"vil", {"VILLA ADA"}, 11},
        // The last street of a run of several, found by its whole name.
        TypingCase{"via s009", {"VIA S009"}, 7, 25},
        // No street of the run, or no key: the beginning of the file.
        TypingCase{"viax", kFirstPage, 0}, TypingCase{"x", kFirstPage, 0},
        TypingCase{"xyzw", kFirstPage, 0}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so spaces in the typed text
        // become underscores: "piazza v" gives piazza_v.
        std::string name;
        for (char ch : std::string(test.param.typed))
            name += ch == ' ' ? '_' : ch;
        return name;
    });

TEST_F(StreetWindow, EscapeEmptiesTheBoxAndEnterMovesToTheGrid) {
    // The first Escape clears "vial" and searches for the empty text, which brings back the first
    // page. A second Escape on the empty box changes neither the street state nor the grid. Return
    // then gives the grid the focus without leaving the window.
    auto run = drive(dir.path(), "menu Stradari1\ncity 20\ntype vial\nkey Escape\nstate\n"
                                 "key Escape\nstate\nkey Return\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(zone(states[0])["CercaZona"].toObject()["text"].toString(), "");
    EXPECT_EQ(streets(states[0]), kFirstPage);
    EXPECT_EQ(bar(states[0]), 0);
    EXPECT_EQ(states[1]["Zonec"], states[0]["Zonec"]);
    EXPECT_EQ(zone(states[1])["StringGrid2"], zone(states[0])["StringGrid2"]);
    EXPECT_TRUE(zone(states[2])["StringGrid2"].toObject()["focus"].toBool());
    EXPECT_EQ(states[2]["active"].toString(), "Zone");
}

// Tab and Shift+Tab reach "Esci" after the grid and the city list between
// "Esci" and the search box; before a city is chosen the list and "Esci"
// are the controls that take the keyboard.
TEST_F(StreetWindow, TabAndShiftTabReachTheCityList) {
    // Each lambda reads one control's focus flag from a state dump.
    auto cityFocus = [](const QJsonObject& state) {
        return zone(state)["ComboBox1"].toObject()["focus"].toBool();
    };
    auto boxFocus = [](const QJsonObject& state) {
        return zone(state)["CercaZona"].toObject()["focus"].toBool();
    };
    auto gridFocus = [](const QJsonObject& state) {
        return zone(state)["StringGrid2"].toObject()["focus"].toBool();
    };
    auto closeFocus = [](const QJsonObject& state) {
        return zone(state)["BitBtn1"].toObject()["focus"].toBool();
    };
    // Before a city is chosen, only the list and "Esci" take Tab. Two Tabs must therefore swap the
    // focus between them, whichever one holds it first.
    auto before = drive(dir.path(), "menu Stradari1\nkey Tab\nstate\nkey Tab\nstate").states();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(zone(before[0])["ComboBox1"].toObject()["tabStop"].toBool());
    EXPECT_TRUE(zone(before[0])["BitBtn1"].toObject()["tabStop"].toBool());
    EXPECT_TRUE(cityFocus(before[0]) || closeFocus(before[0]));
    EXPECT_NE(cityFocus(before[1]), cityFocus(before[0]));
    EXPECT_NE(closeFocus(before[1]), closeFocus(before[0]));

    // After Roma is chosen the focus is in the box. Backtab reaches the list, and four Tabs then
    // go to the box, the grid, "Esci" and back to the list.
    auto states = drive(dir.path(), "menu Stradari1\ncity 20\nkey Backtab\nstate\nkey Tab\nstate\n"
                                    "key Tab\nstate\nkey Tab\nstate\nkey Tab\nstate")
                      .states();
    ASSERT_EQ(states.size(), 5u);
    EXPECT_TRUE(cityFocus(states[0]));
    EXPECT_TRUE(boxFocus(states[1]));
    EXPECT_TRUE(gridFocus(states[2]));
    EXPECT_TRUE(closeFocus(states[3]));
    EXPECT_TRUE(cityFocus(states[4]));
}

// The arrows on the closed list choose the next or the previous city as a
// click does, once for each change, and the list keeps the keyboard for the
// next key.
TEST_F(StreetWindow, ArrowsInTheCityListChooseACityAsAClickDoes) {
    // The same city is reached two ways: by choosing index 19 directly, and by starting at 20,
    // using Backtab into the list and pressing Up.
    const auto byClick = drive(dir.path(), "menu Stradari1\ncity 19\nstate");
    const auto byKey = drive(dir.path(), "menu Stradari1\ncity 20\nkey Backtab\nkey Up\nstate");
    EXPECT_TRUE(byKey.messages().empty());
    const QJsonObject key = zone(byKey.state());
    const QJsonObject click = zone(byClick.state());
    EXPECT_EQ(key["ComboBox1"].toObject()["index"].toInt(), 19);
    // These controls, and the whole street state below, must match between the two runs.
    for (const char* same : {"ECapGen", "StringGrid2", "ScrollBar2", "Panel2"})
        EXPECT_EQ(key[same], click[same]) << same;
    EXPECT_EQ(byKey.state()["Zonec"], byClick.state()["Zonec"]);
    EXPECT_TRUE(key["ComboBox1"].toObject()["focus"].toBool());
    EXPECT_FALSE(key["CercaZona"].toObject()["focus"].toBool());

    // Down onto Salerno, whose files are missing, and on to Torino: one
    // message for each, and the list still has the keyboard.
    const auto missing =
        drive(dir.path(), "menu Stradari1\ncity 20\nkey Backtab\nkey Down\nkey Down\nstate");
    // Down from Roma passes 21, Salerno, and then reaches 22, Torino. Salerno's name must appear
    // in the first message.
    ASSERT_EQ(missing.messages().size(), 2u);
    EXPECT_NE(missing.messages()[0].indexOf("salerno"), -1);
    EXPECT_EQ(zone(missing.state())["ComboBox1"].toObject()["index"].toInt(), 22);
    EXPECT_TRUE(zone(missing.state())["ComboBox1"].toObject()["focus"].toBool());
}

TEST_F(StreetWindow, StateSurvivesClosingAndReopening) {
    // Typing "via" and closing returns to the main window. Reopening shows no city chosen, and
    // choosing Roma again resets the saved text.
    auto run = drive(dir.path(), "menu Stradari1\ncity 20\ntype via\nclose\nstate\n"
                                 "menu Stradari1\nstate\ncity 20\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 3u);
    // Back in the main window, with the focus in its search box.
    EXPECT_EQ(states[0]["active"].toString(), "CapF");
    EXPECT_TRUE(states[0]["visible"].toBool());
    EXPECT_TRUE(states[0]["Cerca"].toObject()["focus"].toBool());
    EXPECT_FALSE(states[0]["notes"].toObject()["labelVisible"].toBool());
    // The saved text is upper-case, "VIA", even though "via" was typed.
    EXPECT_EQ(states[0]["Zonec"].toObject()["LastStreetText"].toString(), "VIA");
    EXPECT_EQ(states[0]["Zonec"].toObject()["StreetSavedRow"].toInt(), 0);
    // A new window starts with no city chosen; the state is still there.
    auto reopened = states[1];
    EXPECT_EQ(zone(reopened)["ComboBox1"].toObject()["index"].toInt(), -1);
    EXPECT_FALSE(zone(reopened)["Panel2"].toBool());
    // The street state outlives the window: Roma's 14 streets are still counted after reopening.
    EXPECT_EQ(reopened["Zonec"].toObject()["StreetCount"].toInt(), 14);
    EXPECT_EQ(reopened["Zonec"].toObject()["LastStreetText"].toString(), "VIA");
    // Choosing the city again empties the box, which searches for the empty text.
    EXPECT_EQ(streets(states[2]), kFirstPage);
    EXPECT_EQ(states[2]["Zonec"].toObject()["LastStreetText"].toString(), "");
}

// The main window, moved by its user, comes back from "Zone Postali" where
// it was left, also after the street window itself was moved; only its first
// showing centres it.
TEST_F(StreetWindow, TheMainWindowComesBackWhereItsUserLeftIt) {
    // The main window is moved to 40,30 after its first showing. The street window is then opened
    // and closed twice, the second time after the street window itself is moved to 300,200.
    const auto states = drive(dir.path(), "state\nmove CapF 40 30\nmenu Stradari1\nstate\nclose\n"
                                          "state\nmenu Stradari1\nmove Zone 300 200\nclose\nstate")
                            .states();
    ASSERT_EQ(states.size(), 4u);
    auto placeOf = [](const QJsonObject& state, const char* window) {
        const QJsonObject frame = state["windows"].toObject()[window].toObject();
        return QPoint(frame["left"].toInt(-1), frame["top"].toInt(-1));
    };
    // The first state is taken before the move, so the main window must be present but not yet at
    // 40,30.
    EXPECT_NE(placeOf(states[0], "CapF"), QPoint(40, 30));
    EXPECT_NE(placeOf(states[0], "CapF"), QPoint(-1, -1));
    // While the street window is open, the main window drops out of the list of windows. After the
    // second close, the street window drops out instead.
    EXPECT_FALSE(states[1]["windows"].toObject().contains("CapF"));
    EXPECT_NE(placeOf(states[1], "Zone"), QPoint(-1, -1));
    EXPECT_EQ(placeOf(states[2], "CapF"), QPoint(40, 30));
    EXPECT_EQ(placeOf(states[3], "CapF"), QPoint(40, 30));
    EXPECT_FALSE(states[3]["windows"].toObject().contains("Zone"));
}

TEST_F(StreetWindow, HasItsOwnHintLineAndGivesTheHintsBackWhenItCloses) {
    // Hovering over each control of the street window in turn sets that window's own hint line.
    // After closing, hovering over the main window's search box sets the main window's hint again.
    auto run =
        drive(dir.path(), "menu Stradari1\nhover ComboBox1\nstate\ncity 20\nhover CercaZona\n"
                          "state\nhover StringGrid2\nstate\nhover BitBtn1\nstate\nclose\n"
                          "hover Cerca\nstate");
    auto states = run.states();
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(zone(states[0])["ZoneHint"].toString(),
              "Seleziona la città di cui vuoi lo stradario");
    EXPECT_EQ(zone(states[1])["ZoneHint"].toString(),
              "Immetti la via o piazza, anche parziale, da ricercare");
    EXPECT_EQ(zone(states[2])["ZoneHint"].toString(), "Doppio click o Invio per dettagli");
    EXPECT_EQ(zone(states[3])["ZoneHint"].toString(), "Ritorna a Lumetra");
    // While the street window is open, hovering over its controls leaves the main window's hint
    // line empty.
    EXPECT_EQ(states[3]["CapHint"].toString(), "");
    EXPECT_EQ(states[4]["CapHint"].toString(), "Immetti la Località anche parziale da ricercare");
}

// The grids' columns and rows and the city list's positions follow the
// screen's pixels per inch (Qt's own scaling off, so that the program sees the
// screen's resolution as it is).
TEST_F(StreetWindow, GridsScaleToTheScreensResolution) {
    // Expected sizes for each screen resolution. 96 is the base from which the other values scale.
    struct Case {
        int ppi;
        QJsonArray mainColumns;
        QJsonArray streetColumns;
        int rowHeight;
        int comboTop;
    };
    // The values at 120 and 144 are those at 96 multiplied by 1.25 and 1.5, with fractions
    // dropped. For example, 23 becomes 28 (from 28.75) and 34 (from 34.5), and the row height of
    // 17 becomes 21 and 25.
    const Case cases[] = {{96, {264, 23, 52}, {242, 178}, 17, 48},
                          {120, {330, 28, 65}, {302, 222}, 21, 60},
                          {144, {396, 34, 78}, {363, 267}, 25, 72}};
    QTemporaryDir config;
    for (const Case& c : cases) {
        QString file = config.filePath(QString("screen%1.json").arg(c.ppi));
        QFile json(file);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly));
        // Describes a screen for Qt's offscreen platform: one 1600 by 1200 screen whose logical
        // DPI is the case's value, against a base of 96 and a device pixel ratio of 1.
        json.write(QString(R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1200,)"
                           R"("logicalDpi":%1,"logicalBaseDpi":96,"dpr":1}]})")
                       .arg(c.ppi)
                       .toUtf8());
        json.close();
        // With Qt's high-DPI scaling turned off, any change in sizes comes from the program's own
        // scaling to the reported DPI.
        auto s =
            drive(dir.path(), "menu Stradari1\nstate",
                  {"QT_ENABLE_HIGHDPI_SCALING=0", "QT_QPA_PLATFORM=offscreen:configfile=" + file})
                .state();
        auto main = s["StringGrid1"].toObject();
        auto street = zone(s)["StringGrid2"].toObject();
        EXPECT_EQ(main["colWidths"].toArray(), c.mainColumns) << c.ppi;
        EXPECT_EQ(main["rowHeight"].toInt(), c.rowHeight) << c.ppi;
        EXPECT_EQ(street["colWidths"].toArray(), c.streetColumns) << c.ppi;
        EXPECT_EQ(street["rowHeight"].toInt(), c.rowHeight) << c.ppi;
        EXPECT_EQ(zone(s)["ComboBox1"].toObject()["top"].toInt(), c.comboTop) << c.ppi;
    }
}

} // namespace
} // namespace lumetra::test
