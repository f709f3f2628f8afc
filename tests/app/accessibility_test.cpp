// What a screen reader finds in every window, as the driver reads the
// windows' accessible interfaces: every control named in Italian (the
// captions tied to their fields), the hints as descriptions, the result
// grids as tables with the windows' column headings, the current row as the
// focus, and a failed search marked as such with what it suggests.
#include "support/drive.h"
#include "support/program_dir.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace lumetra::test {
namespace {

// Every node of an accessible tree, depth first.
void forEachNode(const QJsonObject& node, const std::function<void(const QJsonObject&)>& visit) {
    visit(node);
    for (const auto& child : node["children"].toArray())
        forEachNode(child.toObject(), visit);
}

// The node of the control of that object name; empty when there is none.
QJsonObject nodeOf(const QJsonObject& tree, const QString& object) {
    QJsonObject found;
    forEachNode(tree, [&](const QJsonObject& node) {
        if (found.isEmpty() && node["object"].toString() == object)
            found = node;
    });
    return found;
}

bool hasState(const QJsonObject& node, const char* state) {
    return node["states"].toArray().contains(QLatin1String(state));
}

// The cells' names of a table node, row by row.
std::vector<QStringList> tableCells(const QJsonObject& table) {
    const int columns = table["table"].toObject()["columns"].toInt();
    std::vector<QStringList> rows;
    const QJsonArray cells = table["children"].toArray();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i % columns == 0)
            rows.emplace_back();
        rows.back() << cells[i].toObject()["name"].toString();
    }
    return rows;
}

std::vector<QStringList> stateCells(const QJsonObject& grid) {
    std::vector<QStringList> rows;
    for (const auto& row : grid["cells"].toArray()) {
        QStringList texts;
        for (const auto& cell : row.toArray())
            texts << cell.toString();
        rows.push_back(texts);
    }
    return rows;
}

class Accessibility : public ::testing::Test {
protected:
    // The tree of the top window after the script.
    QJsonObject treeAfter(const QString& script) const {
        const auto trees = drive(dir.path(), script + "\naccessible").accessibleTrees();
        if (trees.empty())
            throw std::runtime_error("no accessible tree");
        return trees.back();
    }

    ProgramDir dir{sampleLocalities(), sampleProvinces(), {{"roma", numberedStreets(20)}}};
};

struct Expected {
    const char* object;
    const char* name;
    const char* description = nullptr; // not checked when null
};

struct WindowCase {
    const char* name;
    const char* script; // opens the window and shows its controls
    const char* caption;
    std::vector<Expected> controls;
};

// Every control a user can reach or read has a name, the captions' when
// they have one; the hints are the descriptions.
TEST_F(Accessibility, EveryControlOfEveryWindowIsNamed) {
    const WindowCase cases[] = {
        {"MainWindow",
         "type roma\nkey Return",
         "Lumetra",
         {{"Cerca", "Località", "Immetti la Località anche parziale da ricercare"},
          {"StringGrid1", "Località trovate", "Doppio click o Invio per dettagli"},
          {"Edit1", "Note:"},
          {"Panel3", "LOCALITA'"},
          {"ScrollBar1", "Scorrimento delle località"},
          {"CapHint", "Riga di aiuto"},
          {"Image3", "Busta"},
          {"Image4", "Timbro postale"}}},
        {"MainWindowSuggesting", "type terme abano", "Lumetra", {{"Suggerimenti", "Suggerimenti"}}},
        {"StreetWindow",
         "menu Stradari1\ncity 20",
         "Ricerca Vie o Piazze",
         {{"ComboBox1", "Città", "Seleziona la città di cui vuoi lo stradario"},
          {"ECapGen", "C.A.P. Generico"},
          {"CercaZona", "Cerca", "Immetti la via o piazza, anche parziale, da ricercare"},
          {"BitBtn1", "Esci", "Ritorna a Lumetra"},
          {"StringGrid2", "Vie e piazze trovate", "Doppio click o Invio per dettagli"},
          {"Panel4", "VIA / PIAZZA"},
          {"ScrollBar2", "Scorrimento delle vie"},
          {"ZoneHint", "Riga di aiuto"},
          {"Image1", "Busta"}}},
        {"StreetWindowSuggesting",
         "menu Stradari1\ncity 20\ntype via s01x",
         "Ricerca Vie o Piazze",
         {{"SuggerimentiZona", "Suggerimenti"}}},
        {"LocalitySheet",
         "type bolzano\nkey Return\nkey Return",
         "Dettagli Lumetra",
         {{"ELoc", "Località"},
          {"EBil", "Secondo nome"},
          {"EPv", "Provincia"},
          {"EPro", "Nome della provincia"},
          {"ECap", "C.A.P."},
          {"OKButton", "Esci"},
          {"Stampa", "Stampa"}}},
        {"LocalitySheetWithNotes",
         "type abbiategrasso\nkey Return\nkey Return",
         "Dettagli Lumetra",
         {{"ENot", "Note"}}},
        {"StreetSheet",
         "menu Stradari1\ncity 20\nkey Return\nkey Return",
         "Dettagli ricerca Vie o Piazze",
         {{"ECitZon", "Città"},
          {"EViaZon", "Località"},
          {"ELocZon", "Via o piazza"},
          {"ECapZon", "C.A.P."},
          {"ECivZon", "Note"},
          {"OKButton", "Esci"},
          {"Stampa", "Stampa"}}},
        {"InfoBox",
         "menu InformazionesuLumetra1",
         "Info",
         {{"Image1", "Riconoscimenti", "Click per altre informazioni sul programma"},
          {"BitBtn1", "OK", "Torna a Lumetra"},
          {"InfoHint", "Riga di aiuto"}}},
    };
    // The roles of what a user reads or works: each has a name.
    const QSet<QString> named{"EditableText", "PushButton", "ComboBox", "Table",    "List",
                              "ScrollBar",    "StaticText", "Graphic",  "ListItem", "Cell"};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject tree = treeAfter(c.script);
        EXPECT_EQ(tree["name"].toString(), QString::fromUtf8(c.caption));
        forEachNode(tree, [&](const QJsonObject& node) {
            if (hasState(node, "invisible") || node["role"].toString() == "Cell")
                return;
            if (named.contains(node["role"].toString()) || hasState(node, "focusable")) {
                EXPECT_FALSE(node["name"].toString().isEmpty())
                    << node["role"].toString().toStdString() << " "
                    << node["object"].toString().toStdString();
            }
        });
        for (const Expected& e : c.controls) {
            SCOPED_TRACE(e.object);
            const QJsonObject node = nodeOf(tree, e.object);
            ASSERT_FALSE(node.isEmpty());
            EXPECT_FALSE(hasState(node, "invisible"));
            EXPECT_EQ(node["name"].toString(), QString::fromUtf8(e.name));
            if (e.description) {
                EXPECT_EQ(node["description"].toString(), QString::fromUtf8(e.description));
            }
        }
    }
}

// A grid is a table of its rows on screen, headed by the window's column
// headings. While it has the keyboard, its current row is the selection and
// its first cell the focus, which a screen reader reads as the whole row
// and its notes; without the keyboard nothing of it is selected.
TEST_F(Accessibility, TheGridsAreTablesWhoseFocusIsTheCurrentRow) {
    const struct {
        const char* name;
        const char* script; // puts the keyboard in the search box
        const char* grid;
        const char* zone; // the state's window of the grid, or none
        QStringList headers;
        QString firstRow;  // read as the grid takes the keyboard
        QString secondRow; // read after Down
    } cases[] = {
        {"ByCode",
         "menu perCAP1\ntype 00118",
         "StringGrid1",
         nullptr,
         {"LOCALITA'", "PV", "C.A.P."},
         "ROMA, RM, 00118, CAP DA 00118 A 00199",
         "ROMA, RM, 00199, CAP DA 00118 A 00199"},
        {"Streets",
         "menu Stradari1\ncity 20",
         "StringGrid2",
         "Zone",
         {"VIA / PIAZZA", "DENOM. URBANISTICA"},
         "VIA S000, VIA, CIVICI 0",
         "VIA S001, VIA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveRun run =
            drive(dir.path(), QString(c.script) + "\naccessible\nkey Return\naccessible\nstate\n"
                                                  "key Down\naccessible\nkey Escape\naccessible");
        const auto trees = run.accessibleTrees();
        ASSERT_EQ(trees.size(), 4u);
        std::vector<QJsonObject> grids;
        for (const QJsonObject& tree : trees)
            grids.push_back(nodeOf(tree, c.grid));
        const QJsonObject table = grids[1]["table"].toObject();
        EXPECT_EQ(grids[1]["role"].toString(), "Table");
        EXPECT_EQ(table["headers"].toArray(), QJsonArray::fromStringList(c.headers));
        const QJsonObject state = c.zone ? run.state()[c.zone].toObject() : run.state();
        const QJsonObject shown = state[c.grid].toObject();
        EXPECT_EQ(table["rows"].toInt(), shown["rowCount"].toInt());
        EXPECT_EQ(tableCells(grids[1]), stateCells(shown));

        const std::pair<std::size_t, QString> focused[] = {
            {0, {}}, {1, c.firstRow}, {2, c.secondRow}, {3, {}}};
        for (const auto& [at, row] : focused) {
            SCOPED_TRACE(at);
            const QJsonObject t = grids[at]["table"].toObject();
            EXPECT_EQ(t["focusedRow"].toString(), row);
            EXPECT_EQ(hasState(grids[at], "focused"), !row.isEmpty());
            // The row selected is the focused one; none while the grid has
            // no keyboard.
            EXPECT_EQ(t["selectedRows"].toArray(),
                      row.isEmpty() ? QJsonArray() : QJsonArray{int(at) - 1});
        }
    }
}

// While the search box shows a failed search its text carries the attribute
// of invalid text, and its description says so and how many names are
// suggested under it, as the list shows them; a search that succeeds again
// brings back its hint.
TEST_F(Accessibility, AFailedSearchIsMarkedInvalidAndSaysWhatItSuggests) {
    const struct {
        const char* name;
        const char* script;
        const char* box;
        const char* zone;
        bool suggests;
    } cases[] = {
        {"ByName", "type terme abano", "Cerca", nullptr, true},
        {"ByProvince", "menu perProvincia1\ntype ZZ", "Cerca", nullptr, false},
        {"Streets", "menu Stradari1\ncity 20\ntype via s01x", "CercaZona", "Zone", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DriveRun run =
            drive(dir.path(), QString(c.script) + "\naccessible\nstate\nkey Escape\naccessible");
        const auto trees = run.accessibleTrees();
        ASSERT_EQ(trees.size(), 2u);
        const QJsonObject failed = nodeOf(trees[0], c.box);
        const QJsonObject cleared = nodeOf(trees[1], c.box);
        const QJsonObject box =
            (c.zone ? run.state()[c.zone].toObject() : run.state())[c.box].toObject();
        ASSERT_TRUE(box["noMatch"].toBool());
        const auto count = box["suggestions"].toArray().size();
        EXPECT_EQ(count > 0, c.suggests);
        QString described = "Nessuna voce trovata";
        if (count == 1)
            described += ". 1 suggerimento: freccia giù";
        else if (count > 1)
            described += QString(". %1 suggerimenti: freccia giù").arg(count);
        EXPECT_EQ(failed["description"].toString(), described);
        EXPECT_EQ(failed["textAttributes"].toString(), "invalid:true;");
        EXPECT_EQ(cleared["description"].toString(), box["hint"].toString());
        EXPECT_EQ(cleared["textAttributes"].toString(), "");
    }
}

} // namespace
} // namespace lumetra::test
