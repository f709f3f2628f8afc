// The main window's result scrolling: the scroll bar's line, page and thumb
// codes over 200 numbered localities, in the three search modes.
#include "common/records.h"
#include "support/case_name.h"
#include "support/drive.h"
#include "support/program_dir.h"
#include "support/result_view.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace lumetra::test {
namespace {

struct ScrollCase {
    const char* name;
    const char* actions; // after the grid has taken the focus
    View view;
    friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

class LocalityScroll : public ::testing::Test {
protected:
    ProgramDir dir{numberedLocalities(200), sampleProvinces()};

    void expectCase(const char* mode, const ScrollCase& c) {
        expectWalk(dir.path(), kMainGrid, QString("menu %1\nkey Return\n").arg(mode),
                   {{c.actions, c.view}});
    }
};

// The ends of the ordering, the same in every mode: the three orderings of the
// numbered localities are all L000 to L199.
const ScrollCase kEnds[] = {
    {"LineUpAtTheTop", "scroll ScrollBar1 7\nscroll ScrollBar1 0", {0, 8, 0, 0}},
    {"LineDownAtTheLastRowOfTheFirstPage", "key End\nscroll ScrollBar1 1", {1, 8, 7, 9}},
    {"LineDownOnTheLastPage",
     "scroll ScrollBar1 4 192\nkey End\nscroll ScrollBar1 1",
     {192, 8, 7, 200}},
    {"PageDownWithThreeFollowing",
     "scroll ScrollBar1 4 189\nkey End\nscroll ScrollBar1 3",
     {192, 8, 7, 200}},
    {"PageUpAtTheTop", "scroll ScrollBar1 4 5\nscroll ScrollBar1 2", {0, 8, 0, 0}},
    {"ThumbInTheFirstTwoPercent", "scroll ScrollBar1 4 3", {0, 8, 0, 0}},
    {"ThumbInTheLastPercent", "scroll ScrollBar1 4 199", {192, 8, 0, 192}},
};

const std::string kModes[] = {"perLocalit1", "perCAP1", "perProvincia1"};

class LocalityScrollEnds
    : public LocalityScroll,
      public ::testing::WithParamInterface<std::tuple<std::string, ScrollCase>> {};

TEST_P(LocalityScrollEnds, StayWithinTheOrdering) {
    expectCase(std::get<0>(GetParam()).c_str(), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LocalityScrollEnds,
                         ::testing::Combine(::testing::ValuesIn(kModes),
                                            ::testing::ValuesIn(kEnds)),
                         [](const auto& test) {
                             return std::get<0>(test.param) + "_" + std::get<1>(test.param).name;
                         });

class LocalityScrollCodes : public LocalityScroll,
                            public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(LocalityScrollCodes, MoveTheWindowOrTheRow) {
    expectCase("perLocalit1", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, LocalityScrollCodes,
    ::testing::Values(
        ScrollCase{"LineUpAtRow0", "scroll ScrollBar1 4 100\nscroll ScrollBar1 0", {99, 8, 0, 99}},
        ScrollCase{"PageUpAtRow0", "scroll ScrollBar1 4 100\nscroll ScrollBar1 2", {92, 8, 0, 92}},
        ScrollCase{"PageDownAtTheLastRow",
                   "scroll ScrollBar1 4 100\nkey End\nscroll ScrollBar1 3",
                   {108, 8, 7, 116}},
        // The note of the entry that comes into the last row is shown.
        ScrollCase{"LineDownBringsANote",
                   "scroll ScrollBar1 4 20\nkey End\nscroll ScrollBar1 1",
                   {21, 8, 7, 29}},
        ScrollCase{"LineDownAfterASearchAtTheEnd",
                   "key Escape\ntype l197\nkey Return\nkey End\nscroll ScrollBar1 1",
                   {192, 8, 7, 200}},
        // The thumb: from the current row back to row 0, the window exactly at
        // the position, or the last page when fewer than eight follow.
        ScrollCase{"ThumbAtTheFirstPositionAfterTwoPercent",
                   "key Down\nkey Down\nscroll ScrollBar1 4 4",
                   {4, 8, 0, 4}},
        ScrollCase{"ThumbInTheMiddle", "key End\nscroll ScrollBar1 4 100", {100, 8, 0, 100}},
        ScrollCase{"ThumbAtTheLastFullPage", "scroll ScrollBar1 4 192", {192, 8, 0, 192}},
        ScrollCase{
            "ThumbWithFewerThanAWindowFollowing", "scroll ScrollBar1 4 198", {192, 8, 0, 192}},
        // Within the window only the row moves; the thumb takes the bar's own
        // proposal, one step from where it was.
        ScrollCase{"LineDownWithinTheWindow", "key Down\nscroll ScrollBar1 1", {0, 8, 2, 2}},
        ScrollCase{"LineUpWithinTheWindow", "key End\nscroll ScrollBar1 0", {0, 8, 6, 6}},
        ScrollCase{
            "PageDownWithinTheWindow", "key Down\nkey Down\nscroll ScrollBar1 3", {0, 8, 7, 3}},
        ScrollCase{"PageUpWithinTheWindow",
                   "scroll ScrollBar1 4 100\nkey End\nscroll ScrollBar1 2",
                   {100, 8, 0, 106}},
        // Dragging, top, bottom and the end of a scroll move the thumb alone.
        ScrollCase{
            "Dragging", "scroll ScrollBar1 4 100\nscroll ScrollBar1 5 150", {100, 8, 0, 150}},
        ScrollCase{"Top", "scroll ScrollBar1 4 100\nscroll ScrollBar1 6", {100, 8, 0, 0}},
        ScrollCase{"Bottom", "scroll ScrollBar1 4 100\nscroll ScrollBar1 7", {100, 8, 0, 200}},
        ScrollCase{"EndOfScroll",
                   "scroll ScrollBar1 4 100\nscroll ScrollBar1 5 150\nscroll ScrollBar1 8",
                   {100, 8, 0, 150}}),
    CaseName());

// At the most entries 16-bit numbers reach, 32,767 (numbered in the order of
// the postal-code ordering), the window reaches the last entry, and no
// scrolling goes past it.
TEST(LocalityScrollAtTheLimit, ReachesTheLastOfTheMostEntries) {
    const ProgramDir dir{numberedLocalities(32767), sampleProvinces()};
    expectWalk(dir.path(), kMainGrid, "menu perCAP1\nkey Return\n",
               {{"scroll ScrollBar1 4 32766", {32759, 8, 0, 32759}},
                {"key End\nscroll ScrollBar1 1", {32759, 8, 7, 32767}},
                {"scroll ScrollBar1 3", {32759, 8, 7, 32767}},
                {"key Escape\ntype 42766\nkey Return", {32766, 1, 0, 32764}}});
}

// An ordering shorter than a window (a postal-code ordering cut to five
// entries, its index to the one key they share): every code keeps it whole
// from entry 0 and never reads past it.
TEST(LocalityScrollShort, KeepsTheWholeOrdering) {
    ProgramDir dir{numberedLocalities(200), sampleProvinces()};
    std::filesystem::resize_file(dir / "locacap.cod", 5 * TCapIndiceRec::Size);
    std::filesystem::resize_file(dir / "locacap.cox", TChiaveRec::Size);
    expectWalk(dir.path(), kMainGrid, "menu perCAP1\nkey Return\n",
               {{"key End\nscroll ScrollBar1 1", {0, 5, 4, 5}},
                {"scroll ScrollBar1 3", {0, 5, 4, 5}},
                {"scroll ScrollBar1 4 3", {0, 5, 0, 0}},
                {"scroll ScrollBar1 7\nscroll ScrollBar1 0", {0, 5, 0, 0}},
                {"scroll ScrollBar1 7\nscroll ScrollBar1 2", {0, 5, 0, 0}}});
}

// With no mode loaded there is nothing to scroll: no code reads or moves the
// window.
TEST(LocalityScrollNoMode, ChangesNothing) {
    ProgramDir dir{numberedLocalities(200), sampleProvinces()};
    dir.remove("localita.lox");
    auto run =
        drive(dir.path(), "state\nkey Return\nscroll ScrollBar1 1\nscroll ScrollBar1 3\n"
                          "scroll ScrollBar1 0\nscroll ScrollBar1 2\nscroll ScrollBar1 4 50\n"
                          "key End\nkey Down\nkey PageDown\nkey Up\nkey PageUp\nstate");
    ASSERT_EQ(run.messages().size(), 1u);
    auto states = run.states();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1]["RecordCount"].toInt(), 0);
    EXPECT_EQ(states[1]["TopRecord"].toInt(), 0);
    QJsonObject before = kMainGrid.gridState(states[0]);
    QJsonObject after = kMainGrid.gridState(states[1]);
    EXPECT_EQ(after["cells"], before["cells"]);
    EXPECT_EQ(after["rowCount"].toInt(), 8);
    EXPECT_EQ(states[1]["RowNote"], states[0]["RowNote"]);
}

} // namespace
} // namespace lumetra::test
