// The street window's result scrolling over numbered streets of Rome: the
// walk through a 30-street city and the thumb over a 200-street one.
#include "common/records.h"
#include "support/program_dir.h"
#include "support/result_view.h"

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

const char* const kOpenRome = "menu Stradari1\ncity 20\n";

TEST(StreetScroll, WalksThroughThirtyStreets) {
    ProgramDir dir{numberedLocalities(10), sampleProvinces(), {{"roma", numberedStreets(30)}}};
    expectWalk(dir.path(), kStreetGrid, kOpenRome,
               {{"", {0, 7, 0, 0}},
                {"scroll ScrollBar2 1", {0, 7, 1, 1}},
                {"scroll ScrollBar2 1", {0, 7, 2, 2}},
                {"scroll ScrollBar2 1", {0, 7, 3, 3}},
                {"scroll ScrollBar2 1", {0, 7, 4, 4}},
                {"scroll ScrollBar2 1", {0, 7, 5, 5}},
                {"scroll ScrollBar2 1", {0, 7, 6, 6}},
                {"scroll ScrollBar2 1", {1, 7, 6, 8}},
                {"scroll ScrollBar2 3", {8, 7, 6, 15}},
                {"scroll ScrollBar2 3", {15, 7, 6, 22}},
                {"scroll ScrollBar2 3", {22, 7, 6, 29}},
                {"scroll ScrollBar2 3", {23, 7, 6, 30}},
                {"scroll ScrollBar2 1", {23, 7, 6, 30}},
                {"scroll ScrollBar2 2", {23, 7, 0, 29}},
                {"scroll ScrollBar2 2", {16, 7, 0, 16}},
                {"scroll ScrollBar2 0", {15, 7, 0, 15}},
                {"scroll ScrollBar2 4 29", {23, 7, 0, 23}},
                {"scroll ScrollBar2 4 0", {0, 7, 0, 0}},
                // Dragging, bottom, end of scroll and top move the bar alone.
                {"scroll ScrollBar2 5 12", {0, 7, 0, 12}},
                {"scroll ScrollBar2 7", {0, 7, 0, 30}},
                {"scroll ScrollBar2 8", {0, 7, 0, 30}},
                {"scroll ScrollBar2 6", {0, 7, 0, 0}}});
}

TEST(StreetScroll, ThumbOverTwoHundredStreets) {
    ProgramDir dir{numberedLocalities(10), sampleProvinces(), {{"roma", numberedStreets(200)}}};
    expectWalk(dir.path(), kStreetGrid, kOpenRome,
               {{"scroll ScrollBar2 4 4", {4, 7, 0, 4}},
                // Below 200 div 50: the first page.
                {"scroll ScrollBar2 4 3", {0, 7, 0, 0}},
                // Not above 198, but fewer than seven follow: the last page.
                {"scroll ScrollBar2 4 197", {193, 7, 0, 193}},
                {"scroll ScrollBar2 4 199", {193, 7, 0, 193}},
                {"scroll ScrollBar2 4 100", {100, 7, 0, 100}},
                // A search that puts record 100 in row 0 leaves the bar at 98; a
                // line up from row 0 then re-reads from record 99.
                {"key Escape\ntype via s100", {100, 7, 0, 98}},
                {"scroll ScrollBar2 0", {99, 7, 0, 99}}});
}

// A city shorter than a window (its street file cut to five records): its
// first page shows all five streets, and every code keeps them whole from
// record 0 and never reads past the end.
TEST(StreetScroll, KeepsAShortCityWhole) {
    ProgramDir dir{numberedLocalities(10), sampleProvinces(), {{"roma", numberedStreets(30)}}};
    std::filesystem::resize_file(dir / "zone/roma.loc", 5 * TViaRec::Size);
    expectWalk(dir.path(), kStreetGrid, kOpenRome,
               {{"", {0, 5, 0, 0}},
                {"scroll ScrollBar2 3", {0, 5, 4, 1}},
                {"scroll ScrollBar2 1", {0, 5, 4, 5}},
                {"scroll ScrollBar2 3", {0, 5, 4, 5}},
                {"scroll ScrollBar2 4 3", {0, 5, 0, 0}},
                {"scroll ScrollBar2 7\nscroll ScrollBar2 0", {0, 5, 0, 0}},
                {"scroll ScrollBar2 7\nscroll ScrollBar2 2", {0, 5, 0, 0}}});
}

} // namespace
} // namespace lumetra::test
