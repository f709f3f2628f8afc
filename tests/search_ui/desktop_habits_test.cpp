// What both search windows do as today's desktop lists do: the mouse wheel,
// Ctrl+C and the context menu in a grid, Down in a search box, a search box
// that shows when its text begins no entry, and the suggestions it then
// offers. The main grid runs over 200 numbered localities,
// the street grid over 200 numbered streets.
#include "support/drive.h"
#include "support/program_dir.h"
#include "support/result_view.h"

#include <QImage>
#include <QJsonArray>
#include <QRect>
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

// A row copied from the grid and pasted into the emptied search box finds
// that row's entry: the box keeps the row's first cell.
TEST_P(Habits, ARowCopiedFromTheGridAndPastedFindsItsEntry) {
    const QJsonObject s = stateAfter("type " + side().entry(12) +
                                     "\nkey Return\nkey Down\nkey C+Ctrl\nkey Escape\n"
                                     "key Escape\nkey V+Ctrl");
    EXPECT_TRUE(s["clipboard"].toString().startsWith(side().entry(13) + "\t"));
    const QJsonObject box = side().searchBoxState(s);
    EXPECT_EQ(box["text"].toString(), side().entry(13));
    EXPECT_FALSE(box["noMatch"].toBool());
    EXPECT_EQ(side().gridState(s)["cells"].toArray()[0].toArray()[0].toString(), side().entry(13));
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

// A right click on a row makes it the current row as a left click does, and
// opens the grid's menu.
TEST_P(Habits, ARightClickSelectsTheRowAsAClickDoesAndOpensTheMenu) {
    const QJsonObject right = stateAfter("context %G 2");
    const QJsonObject left = stateAfter("click %G 2");
    QJsonObject grid = side().gridState(right);
    const QJsonArray menu = grid.take("contextMenu").toArray();
    QJsonObject leftGrid = side().gridState(left);
    leftGrid.remove("contextMenu");
    EXPECT_EQ(grid, leftGrid);
    EXPECT_EQ(side().thumb(right), side().thumb(left));
    EXPECT_EQ(side().savedRow(right), side().savedRow(left));
    EXPECT_EQ(grid["row"].toInt(), 2);
    EXPECT_TRUE(grid["focus"].toBool());
    EXPECT_EQ(menu,
              (QJsonArray{
                  QJsonObject{{"name", "Copia"}, {"text", "Copia"}, {"enabled", true}},
                  QJsonObject{{"name", "CopiaCAP"}, {"text", "Copia C.A.P."}, {"enabled", true}},
                  QJsonObject{{"name", "Dettagli"}, {"text", "Dettagli"}, {"enabled", true}},
              }));
    // Below the last row there is no row to act on, and no menu.
    const QJsonObject empty = stateAfter("type " + side().entry(199) + "\ncontext %G 5");
    EXPECT_EQ(side().gridState(empty)["contextMenu"].toArray(), QJsonArray());
}

// The menu's items do what Ctrl+C and Enter do, for the row clicked; the
// code alone is the one the row is copied with.
TEST_P(Habits, TheContextMenuCopiesTheRowItsCodeOrOpensItsSheet) {
    const QString copied =
        stateAfter("key Return\nkey Down\nkey Down\nkey C+Ctrl")["clipboard"].toString();
    const QString code = copied.section('\t', -1);
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(stateAfter("context %G 2\nmenu Copia")["clipboard"].toString(), copied);
    EXPECT_EQ(stateAfter("context %G 2\nmenu CopiaCAP")["clipboard"].toString(), code);
    const QJsonObject chosen = stateAfter("context %G 2\nmenu Copia");
    EXPECT_EQ(side().gridState(chosen)["contextMenu"].toArray(), QJsonArray());

    const QJsonObject details = stateAfter("context %G 2\nmenu Dettagli");
    const QJsonObject byEnter = stateAfter("key Return\nkey Down\nkey Down\nkey Return");
    ASSERT_TRUE(details.contains("sheet"));
    EXPECT_EQ(details["sheet"], byEnter["sheet"]);
    bool showsTheRow = false;
    for (const QJsonValue& control : details["sheet"].toObject())
        showsTheRow = showsTheRow || control.toObject()["text"].toString() == side().entry(2);
    EXPECT_TRUE(showsTheRow);
}

// The suggestion list of the side's search box.
QString suggestionList(const GridSide& side) {
    return side.street ? "SuggerimentiZona" : "Suggerimenti";
}

// A failed search offers the names one letter off its text, shortest and
// then first in the file first; the grid shows what it shows for any failed
// search. Down and Enter or a click take one, which searches for it; Up from
// the first and Escape go back to the box, which keeps them.
TEST_P(Habits, AFailedSearchOffersTheNamesItProbablyMeant) {
    const QString typed = side().entry(0).left(3) + "X"; // "L00X" or "VIAX"
    auto label = [this](int n) {
        return side().street ? side().entry(n) : side().entry(n) + " (MI)";
    };
    const QJsonObject failed = stateAfter("type " + typed);
    EXPECT_TRUE(side().searchBoxState(failed)["noMatch"].toBool());
    EXPECT_EQ(side().searchBoxState(failed)["suggestions"].toArray(),
              (QJsonArray{label(0), label(1), label(2), label(3), label(4)}));
    EXPECT_EQ(side().gridState(failed)["cells"].toArray()[0].toArray()[0].toString(),
              side().entry(0));
    EXPECT_FALSE(side().gridState(failed)["focus"].toBool());

    const struct {
        QString actions;
        int taken; // the entry whose name the box then holds; -1: none
    } cases[] = {
        {"key Down\nkey Return", 0},
        {"key Down\nkey Down\nkey Down\nkey Enter", 2},
        {"click " + suggestionList(side()) + " 3", 3},
        {"key Down\nkey Up", -1},
        {"key Down\nkey Escape", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.toStdString());
        const QJsonObject s = stateAfter("type " + typed + "\n" + c.actions);
        const QJsonObject box = side().searchBoxState(s);
        EXPECT_TRUE(box["focus"].toBool());
        if (c.taken < 0) {
            EXPECT_EQ(box["text"].toString(), typed);
            EXPECT_EQ(box["suggestions"], side().searchBoxState(failed)["suggestions"]);
            continue;
        }
        EXPECT_EQ(box["text"].toString(), side().entry(c.taken));
        EXPECT_FALSE(box["noMatch"].toBool());
        EXPECT_EQ(box["suggestions"].toArray(), QJsonArray());
        EXPECT_EQ(side().gridState(s)["cells"].toArray()[0].toArray()[0].toString(),
                  side().entry(c.taken));
    }
}

// The suggestions go once the search succeeds or the keyboard moves to
// another control; Down goes to the grid as ever when there are none.
TEST_P(Habits, TheSuggestionsGoWhenTheyNoLongerApply) {
    const QString typed = side().entry(0).left(3) + "X";
    const struct {
        QString actions;
        bool gridFocus;
    } cases[] = {
        {"type " + typed + "\nkey Backspace", false},
        {"type " + typed + "\nkey Return", true},
        {"type " + typed + "\nkey Escape", false},
        {"type ZZZZ\nkey Down", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actions.toStdString());
        const QJsonObject s = stateAfter(c.actions);
        EXPECT_EQ(side().searchBoxState(s)["suggestions"].toArray(), QJsonArray());
        EXPECT_EQ(side().gridState(s)["focus"].toBool(), c.gridFocus);
    }
}

// Where a control lies in its parent, from the layout the state gives.
QRect placeOf(const QJsonObject& state, const QString& window, const QString& control) {
    for (const QJsonValue& entry : state["layout"].toObject()[window].toArray())
        if (entry.toObject()["name"].toString() == control) {
            const QJsonObject o = entry.toObject();
            return {o["left"].toInt(), o["top"].toInt(), o["width"].toInt(), o["height"].toInt()};
        }
    return {};
}

// The control that has the keyboard is marked by a ring two pixels wide just
// outside it, in one colour, that follows the focus: from the search box to
// the grid, into a detail sheet, and away while the program is not active.
TEST_P(Habits, TheFocusedControlIsMarkedByARing) {
    const QString panel = side().street ? "Panel2" : "Panel1";
    const QString window = side().street ? "Zone" : "CapF";
    QTemporaryDir pictures;
    const QString boxPicture = pictures.filePath("box.png");
    const QString gridPicture = pictures.filePath("grid.png");
    const QJsonObject inBox = stateAfter("snapshot " + panel + " " + boxPicture);
    const QJsonObject inGrid = stateAfter("key Return\nsnapshot " + panel + " " + gridPicture);
    EXPECT_EQ(inBox["focusRing"].toObject()["around"].toString(), side().searchBox);
    const QJsonObject ring = inGrid["focusRing"].toObject();
    EXPECT_EQ(ring["around"].toString(), side().grid);
    EXPECT_TRUE(ring["visible"].toBool());
    const QRect grid = placeOf(inGrid, window, side().grid);
    ASSERT_FALSE(grid.isEmpty());
    const QRect around(ring["left"].toInt(), ring["top"].toInt(), ring["width"].toInt(),
                       ring["height"].toInt());
    EXPECT_EQ(around, grid.adjusted(-2, -2, 2, 2));

    // Each side of the ring, both of its pixels, in one colour that is not
    // there while the search box has the focus; on the right the scroll bar,
    // which lies over the grid's last pixels, covers it.
    const QImage marked(gridPicture);
    const QImage unmarked(boxPicture);
    ASSERT_FALSE(marked.isNull());
    ASSERT_FALSE(unmarked.isNull());
    const QPoint centre = around.center();
    const QColor colour = marked.pixelColor(around.left(), centre.y());
    for (const QPoint& at :
         {QPoint(around.left(), centre.y()), QPoint(around.left() + 1, centre.y()),
          QPoint(centre.x(), around.top()), QPoint(centre.x(), around.top() + 1),
          QPoint(centre.x(), around.bottom()), QPoint(centre.x(), around.bottom() - 1)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_EQ(marked.pixelColor(at), colour);
        EXPECT_NE(unmarked.pixelColor(at), colour);
    }

    const QJsonObject sheet = stateAfter("key Return\nkey Return");
    EXPECT_EQ(sheet["focusRing"].toObject()["around"].toString(), "OKButton");
    EXPECT_TRUE(stateAfter("key Return\napp deactivate")["focusRing"].isNull());
    EXPECT_EQ(stateAfter("key Return\napp deactivate\napp activate")["focusRing"]
                  .toObject()["around"]
                  .toString(),
              side().grid);
}

INSTANTIATE_TEST_SUITE_P(ResultGrid, Habits, ::testing::Values(&kMainGrid, &kStreetGrid), sideName);

} // namespace
} // namespace lumetra::test
