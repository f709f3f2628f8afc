/*
 * Reads and checks the result grids in the state objects the driver reports. A GridSide holds the
 * names and counts for one grid and finds its controls in a state, under "Zone" for the street
 * side and at the top level for the main one. expectView checks one state against a View.
 * expectWalk joins setup and every step into a single driver script, with a state request after
 * each step, then pairs the returned states with the steps in order.
 */
#include "support/result_view.h"

#include "support/drive.h"

#include <QJsonArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace lumetra::test {

// The counts and note rule match the data: a note on every seventh numbered locality ("NOTA "),
// and on every third numbered street ("CIVICI ").
const GridSide kMainGrid{"Main", "StringGrid1", "ScrollBar1", "Cerca", 8, 3, "L%03d",
                         7,      "NOTA ",       false};
const GridSide kStreetGrid{"Street", "StringGrid2", "ScrollBar2", "CercaZona", 7, 2, "VIA S%03d",
                           3,        "CIVICI ",     true};

// For the main side, entry(12) gives "L012".
QString GridSide::entry(int n) const {
    return QString::asprintf(entryFormat, n);
}

QString GridSide::note(int n) const {
    // n = 0 also has a note, since 0 is a multiple of every noteEvery.
    return n % noteEvery == 0 ? notePrefix + QString::number(n) : QString();
}

QJsonObject GridSide::controls(const QJsonObject& state) const {
    return street ? state["Zone"].toObject() : state;
}

QJsonObject GridSide::gridState(const QJsonObject& state) const {
    return controls(state)[grid].toObject();
}

QJsonObject GridSide::searchBoxState(const QJsonObject& state) const {
    return controls(state)[searchBox].toObject();
}

int GridSide::thumb(const QJsonObject& state) const {
    return controls(state)[bar].toObject()["position"].toInt();
}

int GridSide::savedRow(const QJsonObject& state) const {
    // The street side reads its saved row from "Zonec", not from "Zone".
    return street ? state["Zonec"].toObject()["StreetSavedRow"].toInt() : state["SavedRow"].toInt();
}

QString GridSide::script(const QString& actions) const {
    // Replaces placeholders in a copy: "%G" becomes StringGrid1 on the main side.
    return QString(actions).replace("%G", grid).replace("%B", bar);
}

void expectView(const GridSide& side, const QJsonObject& state, const View& view) {
    // ASSERT returns from this function, so no other check runs on a window that is absent.
    ASSERT_TRUE(side.controls(state).contains(side.grid)) << "the window is not open";
    QJsonObject grid = side.gridState(state);
    QStringList expected;
    for (int n = view.first; n < view.first + view.count; ++n)
        expected << side.entry(n);
    QStringList shown;
    for (const auto& row : grid["cells"].toArray())
        shown << row[0].toString();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(grid["rowCount"].toInt(), view.count);
    EXPECT_EQ(grid["row"].toInt(), view.row);
    EXPECT_EQ(side.thumb(state), view.thumb);

    bool focused = grid["focus"].toBool();
    QJsonArray selection = grid["selection"].toArray();
    // Focused: the selection covers columns 0 to columns - 1 of the current row. Unfocused: it
    // collapses to one column at or past the last column, so no cell is highlighted, still on the
    // current row.
    if (focused) {
        EXPECT_EQ(selection, (QJsonArray{0, view.row, side.columns - 1, view.row}));
    } else {
        EXPECT_EQ(selection[0], selection[2]);
        EXPECT_GE(selection[0].toInt(), side.columns) << "a row is highlighted without the focus";
        EXPECT_EQ(selection[1].toInt(), view.row);
        EXPECT_EQ(selection[3].toInt(), view.row);
    }
    // The note belongs to the absolute entry: first 10 and row 4 give entry 14, "NOTA 14".
    QString note = side.note(view.first + view.row);
    QJsonObject notes = side.controls(state)["notes"].toObject();
    EXPECT_EQ(notes["visible"].toBool(), focused && !note.isEmpty());
    EXPECT_EQ(notes["labelVisible"], notes["editVisible"]);
    EXPECT_EQ(notes["text"].toString(), note);
}

std::vector<QJsonObject> expectWalk(const std::filesystem::path& dir, const GridSide& side,
                                    const QString& setup, const std::vector<Step>& steps) {
    QString script = side.script(setup);
    for (const Step& step : steps)
        script += side.script(step.actions) + "\nstate\n";
    auto run = drive(dir, script);
    for (const auto& line : run.lines) {
        // A line holding an error or a message box fails the walk, whatever step produced it.
        EXPECT_FALSE(line.contains("error")) << line["error"].toString().toStdString();
        EXPECT_FALSE(line.contains("message")) << line["message"]["text"].toString().toStdString();
    }
    auto states = run.states();
    EXPECT_EQ(states.size(), steps.size());
    // Taking the smaller count avoids indexing past either list; a count mismatch has already
    // failed above.
    for (std::size_t i = 0; i < std::min(states.size(), steps.size()); ++i) {
        SCOPED_TRACE(QString("step %1: %2").arg(i).arg(steps[i].actions).toStdString());
        expectView(side, states[i], steps[i].view);
    }
    return states;
}

} // namespace lumetra::test
