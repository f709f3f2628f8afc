// Both result grids: the thumb following the current row, the highlight and
// the notes line following the focus, and the grid keys. The main grid runs
// over 200 numbered localities, the street grid over 200 numbered streets.
#include "support/drive.h"
#include "support/program_dir.h"
#include "support/result_view.h"

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

class Grid : public ::testing::TestWithParam<const GridSide*> {
protected:
    ProgramDir dir{numberedLocalities(200), sampleProvinces(), {{"roma", numberedStreets(200)}}};

    const GridSide& side() const { return *GetParam(); }
    // Brings the grid on screen with the focus in its window's search box.
    QString setup() const { return side().street ? "menu Stradari1\ncity 20\n" : ""; }
    bool searchBoxFocused(const QJsonObject& state) const {
        return side().searchBoxState(state)["focus"].toBool();
    }
    // Whether the control that Tab reaches from the grid has the focus: the
    // main window's search box, the street window's city list.
    // Tab from the grid: the search box, or in the street window "Esci".
    bool nextAfterGridFocused(const QJsonObject& state) const {
        return side().street ? side().controls(state)["BitBtn1"].toObject()["focus"].toBool()
                             : searchBoxFocused(state);
    }
};

std::string sideName(const ::testing::TestParamInfo<const GridSide*>& info) {
    return info.param->name;
}

const auto kBothGrids = ::testing::Values(&kMainGrid, &kStreetGrid);

struct ClickCase {
    const char* name;
    const char* actions;
    int row;
    int thumb;
};

// A click moves the thumb by the change of row since it was last synchronised
// (SavedRow 2 here), as far as the bar's maximum, and remembers the new row.
TEST_P(Grid, ClickMovesTheThumbByTheChangeOfRow) {
    const ClickCase cases[] = {
        {"FromTheTop", "scroll %B 6\nclick %G 5", 5, 3},
        {"NearTheMaximum", "scroll %B 5 198\nclick %G 5", 5, 200},
        {"FromTheSearchBox", "key Tab\nclick %G 5", 5, 5},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto states = expectWalk(dir.path(), side(), setup() + "key Return\nkey Down\nkey Down\n",
                                 {{c.actions, {0, side().visibleRows, c.row, c.thumb}}});
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(side().savedRow(states[0]), c.row);
        EXPECT_TRUE(side().gridState(states[0])["focus"].toBool());
    }
}

// The highlight and the notes line follow the focus; the current row is kept
// while the grid has no focus. The last row of the first page has a note, the
// one above it has none.
TEST_P(Grid, HighlightAndNotesFollowTheFocus) {
    const int v = side().visibleRows;
    const View onLast{0, v, v - 1, v - 1};
    const View aboveLast{0, v, v - 2, v - 2};
    const struct {
        const char* actions;
        View view;
        bool focusAway; // on the control Tab reaches from the grid
    } steps[] = {
        {"key Return\nkey End", onLast, false},
        {"key Tab", onLast, true},
        {"key Backtab", onLast, false},
        {"app deactivate", onLast, false},
        {"app activate", onLast, false},
        {"key Up", aboveLast, false},
        {"key Tab\napp deactivate\napp activate", aboveLast, true},
        {"key Backtab", aboveLast, false},
    };
    std::vector<Step> walk;
    for (const auto& s : steps)
        walk.push_back({s.actions, s.view});
    auto states = expectWalk(dir.path(), side(), setup(), walk);
    ASSERT_EQ(states.size(), std::size(steps));
    for (std::size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(steps[i].actions);
        EXPECT_EQ(nextAfterGridFocused(states[i]), steps[i].focusAway);
        EXPECT_EQ(side().gridState(states[i])["focus"].toBool(),
                  !steps[i].focusAway && steps[i].actions != std::string("app deactivate"));
        EXPECT_EQ(side().savedRow(states[i]), steps[i].view.row);
    }
}

struct KeyCase {
    const char* name;
    const char* actions; // after Enter in the search box has given the grid the focus
    View main;
    View street;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class GridKeys : public ::testing::TestWithParam<std::tuple<const GridSide*, KeyCase>> {
protected:
    ProgramDir dir{numberedLocalities(200), sampleProvinces(), {{"roma", numberedStreets(200)}}};
};

TEST_P(GridKeys, MoveTheRowOrTheWindow) {
    const auto& [side, c] = GetParam();
    QString setup = side->street ? "menu Stradari1\ncity 20\nkey Return\n" : "key Return\n";
    auto states =
        expectWalk(dir.path(), *side, setup, {{c.actions, side->street ? c.street : c.main}});
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(side->gridState(states[0])["focus"].toBool());
}

// Position 20 puts a note on the entry that a line down brings into the last
// row of either grid (28 in the main grid, 27 in the street grid).
const KeyCase kKeys[] = {
    {"DownAwayFromTheEdge", "key Down", {0, 8, 1, 1}, {0, 7, 1, 1}},
    {"DownOnTheLastRow", "scroll %B 4 20\nkey End\nkey Down", {21, 8, 7, 29}, {21, 7, 6, 28}},
    {"ShiftDownOnTheLastRow", "key End\nkey Down+Shift", {1, 8, 7, 9}, {1, 7, 6, 8}},
    {"CtrlDownOnTheLastRow", "key End\nkey Down+Ctrl", {1, 8, 7, 9}, {1, 7, 6, 8}},
    {"AltDownOnTheLastRow", "key End\nkey Down+Alt", {1, 8, 7, 9}, {1, 7, 6, 8}},
    {"DownOnTheLastRowAtTheEnd",
     "scroll %B 4 199\nkey End\nkey Down",
     {192, 8, 7, 200},
     {193, 7, 6, 200}},
    {"UpOnRow1", "scroll %B 4 100\nkey Down\nkey Up", {100, 8, 0, 100}, {100, 7, 0, 100}},
    {"UpOnRow0", "scroll %B 4 100\nkey Up", {99, 8, 0, 99}, {99, 7, 0, 99}},
    {"UpOnRow0AtTheStart", "scroll %B 7\nkey Up", {0, 8, 0, 0}, {0, 7, 0, 0}},
    {"PageDownAwayFromTheEdge", "key PageDown", {0, 8, 7, 7}, {0, 7, 6, 6}},
    {"PageDownOnTheLastRow", "key End\nkey PageDown", {8, 8, 7, 16}, {7, 7, 6, 14}},
    {"PageUpAwayFromTheEdge",
     "scroll %B 4 100\nkey End\nkey PageUp",
     {100, 8, 0, 100},
     {100, 7, 0, 100}},
    {"PageUpOnRow0", "scroll %B 4 100\nkey PageUp", {92, 8, 0, 92}, {93, 7, 0, 93}},
    {"Home", "scroll %B 4 100\nkey End\nkey Home", {100, 8, 0, 100}, {100, 7, 0, 100}},
    {"HomeOnRow0", "scroll %B 4 100\nkey Home", {100, 8, 0, 100}, {100, 7, 0, 100}},
    {"End", "scroll %B 4 100\nkey End", {100, 8, 7, 107}, {100, 7, 6, 106}},
    {"EndOnTheLastRow", "scroll %B 4 100\nkey End\nkey End", {100, 8, 7, 107}, {100, 7, 6, 106}},
    {"Right", "scroll %B 4 100\nkey Right", {100, 8, 1, 101}, {100, 7, 1, 101}},
    {"RightOnTheLastRow",
     "scroll %B 4 100\nkey End\nkey Right",
     {100, 8, 7, 107},
     {100, 7, 6, 106}},
    {"Left", "scroll %B 4 100\nkey End\nkey Left", {100, 8, 6, 106}, {100, 7, 5, 105}},
    {"LeftOnRow0", "scroll %B 4 100\nkey Left", {100, 8, 0, 100}, {100, 7, 0, 100}},
};

INSTANTIATE_TEST_SUITE_P(ResultGrid, GridKeys,
                         ::testing::Combine(kBothGrids, ::testing::ValuesIn(kKeys)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param)->name) + "_" +
                                    std::get<1>(test.param).name;
                         });

// Esc in the grid returns to the search box with its text as it was; the
// window stays, no row is highlighted and the notes line is hidden. The search
// puts an entry with a note in row 0.
TEST_P(Grid, EscapeReturnsToTheSearchBox) {
    const bool street = side().street;
    const QString typed = street ? "via s012" : "l014";
    const View view = street ? View{12, 7, 0, 10} : View{14, 8, 0, 12};
    auto states = expectWalk(dir.path(), side(), setup() + "type " + typed + "\n",
                             {{"key Return", view}, {"key End\nkey Home\nkey Escape", view}});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(side().gridState(states[0])["focus"].toBool());
    EXPECT_TRUE(searchBoxFocused(states[1]));
    EXPECT_EQ(side().searchBoxState(states[1])["text"].toString(), typed.toUpper());
}

// A thumb release makes row 0 current without a click, and the grid
// remembers it: Enter and a double click record it (and open its sheet, which
// Esci closes), leaving the grid and coming back finds it, and the thumb
// follows the cursor from there. Neither Enter nor a double click moves the
// window.
TEST_P(Grid, AfterAThumbReleaseTheGridRemembersRow0) {
    const int v = side().visibleRows;
    const struct {
        const char* actions;
        int row;
        int thumb;
    } cases[] = {
        {"key Return\nclick OKButton", 0, 100},
        {"dblclick %G 0\nclick OKButton", 0, 100},
        {"key Down\nkey Down\nkey Down\nkey Return\nclick OKButton", 3, 103},
        {"dblclick %G 3\nclick OKButton", 3, 103},
        {"key Escape\nkey Return", 0, 100},
        {"key Escape\nkey Return\nkey Down", 1, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        auto states = expectWalk(
            dir.path(), side(), setup() + "key Return\nkey Down\nkey Down\n",
            {{"scroll %B 4 100", {100, v, 0, 100}}, {c.actions, {100, v, c.row, c.thumb}}});
        ASSERT_EQ(states.size(), 2u);
        EXPECT_EQ(side().savedRow(states[0]), 0);
        EXPECT_EQ(side().savedRow(states[1]), c.row);
    }
}

// A new search starts again from row 0: after the cursor had moved down and
// the grid was left, Enter highlights the first match.
TEST_P(Grid, ANewSearchStartsFromRow0) {
    const int v = side().visibleRows;
    const char* search = side().street ? "type via s05\nkey Return" : "type l05\nkey Return";
    auto states = expectWalk(dir.path(), side(), setup() + "key Return\nkey Down\nkey Down\n",
                             {{"key Down\nkey Escape", {0, v, 3, 3}}, {search, {50, v, 0, 48}}});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(side().savedRow(states[1]), 0);
}

INSTANTIATE_TEST_SUITE_P(ResultGrid, Grid, kBothGrids, sideName);

// The thumb released at the end of a thousand entries: above N - N div 100
// (990) it shows the last page; at 990 itself the window starts there.
class LongGrid : public ::testing::TestWithParam<const GridSide*> {
protected:
    ProgramDir dir{numberedLocalities(1000), sampleProvinces(), {{"roma", numberedStreets(1000)}}};
};

TEST_P(LongGrid, ThumbInTheLastPercentShowsTheLastPage) {
    const GridSide& side = *GetParam();
    const int v = side.visibleRows;
    expectWalk(dir.path(), side, side.street ? "menu Stradari1\ncity 20\n" : "",
               {{"scroll %B 4 990", {990, v, 0, 990}},
                {"scroll %B 4 991", {1000 - v, v, 0, 1000 - v}},
                {"scroll %B 4 989", {989, v, 0, 989}}});
}

INSTANTIATE_TEST_SUITE_P(ResultGrid, LongGrid, kBothGrids, sideName);

} // namespace
} // namespace lumetra::test
