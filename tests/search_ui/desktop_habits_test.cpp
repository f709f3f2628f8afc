// What both search windows do as today's desktop lists do: the mouse wheel,
// Ctrl+C in a grid, Down in a search box, and a search box that shows when
// its text begins no entry. The main grid runs over 200 numbered localities,
// the street grid over 200 numbered streets.
#include "support/drive.h"
#include "support/program_dir.h"
#include "support/result_view.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

class Habits : public ::testing::TestWithParam<const GridSide*> {
protected:
    ProgramDir dir{numberedLocalities(200), sampleProvinces(), {{"roma", numberedStreets(200)}}};

    const GridSide& side() const { return *GetParam(); }
    // Brings the grid on screen with the focus in its window's search box.
    QString setup() const { return side().street ? "menu Stradari1\ncity 20\n" : ""; }
    QJsonObject stateAfter(const QString& actions) const {
        return drive(dir.path(), side().script(setup() + actions + "\nstate")).state();
    }
    // What the scroll operations leave: the grid, the thumb, the remembered row.
    QJsonObject scrolled(const QString& actions) const {
        const QJsonObject s = stateAfter(actions);
        QJsonObject grid = side().gridState(s);
        grid["thumb"] = side().thumb(s);
        grid["savedRow"] = side().savedRow(s);
        return grid;
    }
};

std::string sideName(const ::testing::TestParamInfo<const GridSide*>& info) {
    return info.param->name;
}

// Each notch of the wheel, over the grid or over its scroll bar, is a click
// on an arrow of the bar: its line code, then the end of scrolling.
TEST_P(Habits, TheWheelScrollsALinePerNotchAsTheArrowsDo) {
    const struct {
        const char* name;
        const char* wheel;
        const char* arrows;
    } cases[] = {
        {"TowardsTheUserOverTheGrid", "wheel %G -3",
         "scroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 8"},
        {"PastTheFirstPage", "wheel %G -5\nwheel %G -5",
         "scroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 8\n"
         "scroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 1\nscroll %B 8"},
        {"AwayOverTheBar", "scroll %B 3\nscroll %B 3\nwheel %B 2",
         "scroll %B 3\nscroll %B 3\nscroll %B 0\nscroll %B 0\nscroll %B 8"},
        {"AwayAboveTheFirstEntry", "wheel %B 2", "scroll %B 0\nscroll %B 0\nscroll %B 8"},
        // A touchpad or a fine wheel sends parts of a notch: a line once
        // they add up to one, and nothing before.
        {"PartsOfANotchOverTheGrid", "wheel %G -3 40", "scroll %B 1\nscroll %B 8"},
        {"PartsNotYetANotch", "wheel %G -2 40", ""},
        {"PartsOfTwoNotchesOverTheBar", "scroll %B 3\nwheel %B 7 40",
         "scroll %B 3\nscroll %B 0\nscroll %B 8\nscroll %B 0\nscroll %B 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scrolled(c.wheel), scrolled(c.arrows));
    }
    // One line per notch: from row 0, three notches make row 3 current.
    const QJsonObject s = stateAfter("wheel %G -3");
    expectView(side(), s, {0, side().visibleRows, 3, 3});
    EXPECT_TRUE(side().gridState(s)["focus"].toBool());
}

TEST_P(Habits, CtrlCCopiesTheCurrentRowAsOneTabSeparatedLine) {
    // A street is copied with its postal code, which its grid does not show.
    const QString row1 = side().street ? "VIA S001\tVIA\t00100" : "L001\tMI\t10001";
    const QString row0 = side().street ? "VIA S000\tVIA\t00100" : "L000\tMI\t10000";
    const struct {
        const char* actions;
        QString clipboard;
        int row;
    } cases[] = {
        {"key Return\nkey Down\nkey C+Ctrl", row1, 1},
        {"key Return\nkey C+Ctrl\nkey Down", row0, 1},
        {"key Return\nkey Down\nkey C", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions);
        const QJsonObject s = stateAfter(c.actions);
        EXPECT_EQ(s["clipboard"].toString(), c.clipboard);
        EXPECT_EQ(side().gridState(s)["row"].toInt(), c.row);
    }
}

TEST_P(Habits, DownInTheSearchBoxMovesToTheGridAsEnterDoes) {
    const QJsonObject down = stateAfter("type " + side().entry(5) + "\nkey Down");
    expectView(side(), down, {5, side().visibleRows, 0, 3});
    EXPECT_TRUE(side().gridState(down)["focus"].toBool());
    EXPECT_FALSE(side().searchBoxState(down)["focus"].toBool());
    EXPECT_EQ(side().gridState(down),
              side().gridState(stateAfter("type " + side().entry(5) + "\nkey Return")));
}

// Whether the search box shows a failed search, and in which colour. The
// first three characters are the key of a run: a text of three characters or
// fewer fails when no key begins with it, a longer one when no entry of the
// run (or of the first page) begins with it.
TEST_P(Habits, ASearchThatFindsNothingTurnsTheBoxRed) {
    const QString run = side().entry(19).left(3); // "L00" or "VIA"
    const QString found = side().entry(19);       // "L019" or "VIA S019"
    const QString notInRun = run + "X";           // "L00X" or "VIAX"
    const QString beyondAnEntry = side().entry(199) + "9";
    const struct {
        QString actions;
        bool noMatch;
    } cases[] = {
        {"type " + run, false},
        {"type " + found, false},
        {"type " + notInRun, true},
        {"type " + beyondAnEntry, true},
        {"type " + beyondAnEntry + "\nkey Backspace", false},
        {"type X", true},
        {"type X\nkey Escape", false},
        {"type X\nkey Backspace", false},
    };
    QTemporaryDir pictures;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.toStdString());
        const QString picture = pictures.filePath("box.png");
        const QJsonObject s =
            stateAfter(c.actions + "\nsnapshot " + side().searchBox + " " + picture);
        EXPECT_EQ(side().searchBoxState(s)["noMatch"].toBool(), c.noMatch);
        // Bold red text on the box's aqua, or black. The text cursor, drawn
        // inverted, is a red line of one column on aqua.
        const QImage box(picture);
        ASSERT_FALSE(box.isNull());
        int redColumns = 0;
        for (int x = 0; x < box.width(); ++x)
            for (int y = 0; y < box.height(); ++y) {
                const QColor pixel = box.pixelColor(x, y);
                if (pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80) {
                    ++redColumns;
                    break;
                }
            }
        if (c.noMatch)
            EXPECT_GT(redColumns, 5);
        else
            EXPECT_LE(redColumns, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ResultGrid, Habits, ::testing::Values(&kMainGrid, &kStreetGrid), sideName);

} // namespace
} // namespace lumetra::test
