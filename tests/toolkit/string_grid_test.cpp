/*
 * Tests the three-column StringGrid's row count, cell text, selection, keys, mouse, painting and
 * focus hooks. The fixture puts the grid in a window below a line edit and turns each onClick,
 * onDblClick, onEnter and onExit call into a line of text in a log, so each test compares that log
 * with the events it expects. A selection whose column is 3, past the last column 0–2, is the
 * "hidden" selection some tests use. GridWindowTest shows the window for the tests that need real
 * focus and repaints.
 */
#include "support/qt_print.h"
#include "toolkit/application.h"
#include "toolkit/string_grid.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using lumetra::GridRect;
using lumetra::StringGrid;

// Each row takes this height plus one pixel of grid line: the line between rows 0 and 1 is at y =
// 17 in the drawing test.
constexpr int rowHeight = 17;

// A full-row selection over columns 0 to 2, the form setRow and the keys leave.
GridRect rowSelection(int row) {
    return {0, row, 2, row};
}

// A 3-column grid of 8 rows, 3 of them visible (a page), logging its events.
// It sits in a window below a line edit; only the focus tests show the window.
class StringGridTest : public ::testing::Test {
protected:
    StringGridTest() {
        grid.setDefaultRowHeight(rowHeight);
        grid.setRowCount(8);
        // A height of 3 * 18 = 54 pixels shows exactly three rows, so a page is three rows. At y =
        // 30 the grid sits below the line edit, and 30 + 54 fits in the 90-pixel window.
        grid.setGeometry(0, 30, 200, 3 * (rowHeight + 1));
        // grid.row() is read when the handler runs, so the entry names the row after the move.
        grid.onClick = [this] { log << QStringLiteral("click %1").arg(grid.row()); };
        grid.onDblClick = [this] { log << QStringLiteral("dblclick %1").arg(grid.row()); };
        grid.onEnter = [this] { log << QStringLiteral("enter"); };
        grid.onExit = [this] { log << QStringLiteral("exit"); };
        window.resize(200, 90);
    }

    // The middle of column 1 lies inside the given row, so mouse events there hit that row.
    QPoint rowCentre(int row) const { return grid.cellRect(1, row).center(); }

    // Only a press is sent, and it goes straight to the grid, so no focus or shown window is
    // needed.
    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&grid, &press);
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    // The window is the parent of both widgets and deletes them, so the fixture keeps only a
    // reference and a pointer.
    StringGrid& grid = *new StringGrid(3, &window);
    QStringList log;
};

TEST_F(StringGridTest, RowCountBelowOneGivesOneRow) {
    // Zero and negative counts give one row; other counts are kept as given.
    for (const auto& [count, expected] : {std::pair{0, 1}, {-4, 1}, {1, 1}, {12, 12}}) {
        grid.setRowCount(count);
        EXPECT_EQ(grid.rowCount(), expected) << "setRowCount(" << count << ")";
    }
}

// Cell text is stored apart from the row count. Text in row 5 survives a shrink to 2 rows, and a
// cell never set reads back as a null QString even far past the count.
TEST_F(StringGridTest, CellsKeepTheirTextBeyondTheRowCount) {
    grid.setCell(1, 10, QStringLiteral("beyond"));
    grid.setCell(2, 5, QStringLiteral("shrunk away"));
    grid.setRowCount(2);
    grid.setRowCount(11);
    EXPECT_EQ(grid.cell(1, 10), QStringLiteral("beyond"));
    EXPECT_EQ(grid.cell(2, 5), QStringLiteral("shrunk away"));
    EXPECT_EQ(grid.cell(0, 10), QString());
    EXPECT_EQ(grid.cell(0, 40), QString());
}

TEST_F(StringGridTest, ShrinkingMovesTheCurrentRowToTheLastRowWithoutClick) {
    // Row 6 in a 4-row grid becomes row 3, the last row, and the hidden column 3 is kept. Row 1
    // fits in 2 rows and stays. Count 0 gives one row, so the cursor goes to row 0.
    grid.setSelection({3, 6, 3, 6});
    grid.setRowCount(4);
    EXPECT_EQ(grid.selection(), (GridRect{3, 3, 3, 3}));
    grid.setSelection(rowSelection(1));
    grid.setRowCount(2);
    EXPECT_EQ(grid.selection(), rowSelection(1));
    grid.setRowCount(0);
    EXPECT_EQ(grid.selection(), rowSelection(0));
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(StringGridTest, SetRowClicksOnlyWhenTheRowChanges) {
    grid.setRow(5);
    EXPECT_EQ(grid.selection(), rowSelection(5));
    // Setting row 5 again logs nothing. Rows -1 and 8, outside 0–7, log no click either.
    grid.setRow(5);
    grid.setRow(-1);
    grid.setRow(8);
    grid.setSelection({3, 2, 3, 2});
    grid.setRow(2); // same row, hidden selection: stays hidden
    EXPECT_EQ(grid.selection(), (GridRect{3, 2, 3, 2}));
    EXPECT_EQ(log, QStringList{QStringLiteral("click 5")});
}

TEST_F(StringGridTest, SetSelectionKeepsAMissingColumnAndNeverClicks) {
    // setSelection moves row() to the selection's row and leaves column 3 as given.
    grid.setSelection({3, 4, 3, 4});
    EXPECT_EQ(grid.selection(), (GridRect{3, 4, 3, 4}));
    EXPECT_EQ(grid.row(), 4);
    grid.setSelection(rowSelection(6));
    EXPECT_EQ(grid.row(), 6);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

TEST_F(StringGridTest, KeysMoveTheCursorWithinTheRows) {
    struct Case {
        int from;
        int key;
        int to;
    };
    // Right and Left act like Down and Up. PageDown and PageUp move three rows, one page, and stop
    // at rows 0 and 7. Return, Escape and letters leave the cursor where it is.
    const Case cases[] = {
        {2, Qt::Key_Down, 3},     {7, Qt::Key_Down, 7},     {2, Qt::Key_Up, 1},
        {0, Qt::Key_Up, 0},       {2, Qt::Key_Right, 3},    {7, Qt::Key_Right, 7},
        {2, Qt::Key_Left, 1},     {0, Qt::Key_Left, 0},     {1, Qt::Key_PageDown, 4},
        {6, Qt::Key_PageDown, 7}, {7, Qt::Key_PageDown, 7}, {5, Qt::Key_PageUp, 2},
        {1, Qt::Key_PageUp, 0},   {4, Qt::Key_Home, 0},     {4, Qt::Key_End, 7},
        {7, Qt::Key_End, 7},      {4, Qt::Key_Return, 4},   {4, Qt::Key_Escape, 4},
        {4, Qt::Key_A, 4},
    };
    for (const Case& c : cases) {
        grid.setSelection(rowSelection(c.from));
        log.clear();
        sendKey(c.key);
        // A click is expected only when the row changed, so keys that stop at an edge must log
        // nothing.
        const QStringList expected =
            c.to == c.from ? QStringList{} : QStringList{QStringLiteral("click %1").arg(c.to)};
        EXPECT_EQ(grid.selection(), rowSelection(c.to)) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(log, expected) << "key " << c.key << " from " << c.from;
    }
}

TEST_F(StringGridTest, KeyHandlerRunsFirstAndTheMovementStartsWhereItLeftTheRow) {
    // The hook runs before the move and sees the old row and the modifiers. Shift still moves like
    // plain Down.
    grid.onKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) {
        log << QStringLiteral("key %1 row %2 shift %3")
                   .arg(key == Qt::Key_Down ? "down" : "other")
                   .arg(grid.row())
                   .arg(modifiers.testFlag(Qt::ShiftModifier));
        // From row 7 the hook moves to row 0, which logs "click 0". Down then moves from 0 to 1,
        // not from 7.
        if (grid.row() == 7)
            grid.setRow(0); // as a scroll operation might
    };
    grid.setSelection(rowSelection(2));
    sendKey(Qt::Key_Down, Qt::ShiftModifier);
    grid.setSelection(rowSelection(7));
    sendKey(Qt::Key_Down);
    EXPECT_EQ(log, (QStringList{"key down row 2 shift 1", "click 3", "key down row 7 shift 0",
                                "click 0", "click 1"}));
}

TEST_F(StringGridTest, ReleasingAPressOnARowAlwaysClicks) {
    QTest::mouseClick(&grid, Qt::LeftButton, {}, rowCentre(1));
    // A mouse click on the current row clicks again, unlike setRow on the same row.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, rowCentre(1));
    QTest::mousePress(&grid, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(grid.row(), 1) << "the press does not move the cursor";
    // The row is taken where the button is released: pressed on row 2, released on row 0, it
    // clicks row 0.
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, rowCentre(0));
    grid.setRowCount(2);
    // cellRect still gives a point for row 2, but with two rows nothing is there, so no click is
    // logged.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, rowCentre(2)); // no row there
    EXPECT_EQ(log, (QStringList{"click 1", "click 1", "click 0"}));
}

TEST_F(StringGridTest, DoubleClickKeepsTheRowOfTheFirstClick) {
    grid.setSelection({3, 0, 3, 0});
    grid.onClick = [this] {
        log << QStringLiteral("click %1").arg(grid.row());
        // Moves the cursor to row 5 from inside the click handler.
        grid.setSelection({3, 5, 3, 5}); // the row the handler leaves stays for the double click
    };
    const QPoint at = rowCentre(2);
    QTest::mousePress(&grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, at);
    QTest::mousePress(&grid, Qt::LeftButton, {}, at);
    // The second press and release log no click. The double click reports row 5, the row the first
    // click's handler left.
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (QStringList{"click 2", "dblclick 5"}));
}

TEST_F(StringGridTest, DrawsCellsLinesAndTheSelection) {
    grid.setColWidth(0, 30);
    grid.setColWidth(1, 10);
    grid.setColWidth(2, 20);
    grid.setCell(0, 0, QStringLiteral("WWWW"));
    const QColor aqua(0, 255, 255);
    const QColor silver(192, 192, 192);
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    // The probes tell highlight from background only if the two colours differ.
    ASSERT_NE(highlight, aqua);
    QList<QPoint> drawn;
    grid.onDrawCell = [&drawn](int col, int row) { drawn << QPoint(col, row); };

    struct Probe {
        GridRect selection;
        QPoint pixel;
        QColor expected;
    };
    // With widths 30, 10 and 20 and one-pixel lines, column 0 covers x 0–29 and the line is at x =
    // 30. Column 1 covers 31–40 and column 2 covers 42–61, so x = 70 is bare background. A
    // selection in the hidden column 3 highlights no cell.
    const Probe probes[] = {
        {rowSelection(1), grid.cellRect(1, 0).bottomRight(), aqua},
        {rowSelection(1), grid.cellRect(1, 1).bottomRight(), highlight},
        {rowSelection(1), grid.cellRect(2, 1).topLeft(), highlight},
        {{3, 1, 3, 1}, grid.cellRect(0, 1).bottomRight(), aqua},
        {rowSelection(1), {30, 5}, silver},        // between columns 0 and 1
        {rowSelection(1), {5, rowHeight}, silver}, // between rows 0 and 1
        {rowSelection(1), {70, 5}, aqua},          // right of the last column
    };
    for (const Probe& probe : probes) {
        grid.setSelection(probe.selection);
        QImage image(grid.size(), QImage::Format_RGB32);
        grid.render(&image);
        EXPECT_EQ(image.pixelColor(probe.pixel), probe.expected)
            << "pixel " << probe.pixel.x() << "," << probe.pixel.y();
    }

    QImage image(grid.size(), QImage::Format_RGB32);
    drawn.clear();
    // Two rows now fit, so onDrawCell runs row by row for the six visible cells only.
    grid.resize(200, 2 * (rowHeight + 1));
    grid.render(&image);
    EXPECT_EQ(drawn, (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    bool textDrawn = false;
    // The text area is inset 2 pixels at the top left. Any pixel there that is not background
    // shows that the "WWWW" text was drawn.
    const QRect textArea = grid.cellRect(0, 0).adjusted(2, 2, 0, 0);
    for (int x = textArea.left(); x <= textArea.right(); ++x)
        for (int y = textArea.top(); y <= textArea.bottom(); ++y)
            textDrawn = textDrawn || image.pixelColor(x, y) != aqua;
    EXPECT_TRUE(textDrawn);
}

// The window on screen, with the focus in the line edit.
class GridWindowTest : public StringGridTest {
protected:
    void SetUp() override {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

TEST_F(GridWindowTest, EnterAndExitRunForFocusMovesWithinTheWindowOnly) {
    // Tab into the grid runs onEnter and Tab out runs onExit. A mouse click focuses the grid
    // before it clicks, so "enter" comes before "click 2".
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(grid.hasFocus());
    QTest::keyClick(&grid, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, rowCentre(2));
    ASSERT_TRUE(grid.hasFocus());
    // Deactivating and reactivating the application moves focus away and back but adds nothing to
    // the log.
    lumetra::Application::instance()->deactivate();
    EXPECT_FALSE(grid.hasFocus());
    lumetra::Application::instance()->activate();
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_EQ(log, (QStringList{"enter", "exit", "enter", "click 2"}));
}

TEST_F(GridWindowTest, ADrawHandlerSettingTheSelectionDoesNotRepaintForever) {
    int passes = 0;
    // The handler sets the selection again on every cell. passes counts painting passes by their
    // first cell, (0,0).
    grid.onDrawCell = [&](int col, int row) {
        passes += col == 0 && row == 0;
        grid.setSelection({3, 2, 3, 2});
    };
    grid.update();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // A second round of event processing must add no passes: the painting stops after the
    // selection settles.
    const int settled = passes;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_GE(settled, 1);
    EXPECT_EQ(passes, settled);
    EXPECT_EQ(grid.selection(), (GridRect{3, 2, 3, 2}));
}

} // namespace
