// A string grid as assistive technology reads it: a table of its rows and
// columns, cells named by their texts and described by their row's
// description, headed by the headings it was given, the selected row and,
// while it has the focus, the current row's first cell; the default action
// opens the current row once the event that asked for it is handled.
#include "support/qt_print.h"
#include "toolkit/string_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using lumetra::StringGrid;

// Builds a window that holds three heading labels, a three-column StringGrid with three rows, and
// a line edit that can take the focus away from the grid.
class GridAccessibleTest : public ::testing::Test {
protected:
    GridAccessibleTest() {
        for (const char* text : {"LOCALITA'", "PV", "C.A.P."})
            headings << new QLabel(text, &window);
        // The headings exist before the grid so they can be passed to setColumnHeadings straight
        // away.
        grid = new StringGrid(3, &window);
        grid->setAccessibleName("Località trovate");
        grid->setColumnHeadings({headings[0], headings[1], headings[2]});
        grid->setDefaultRowHeight(17);
        grid->setGeometry(0, 30, 300, 4 * 18);
        grid->setRowCount(3);
        const QStringList rows[] = {
            {"ROMA", "RM", "00118"}, {"ROMAGNANO SESIA", "NO", "28078"}, {"ROMANA", "SS", ""}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                grid->setCell(col, row, rows[row][col]);
        // Only row 0 has a description; other rows get an empty string, which adds nothing to
        // their row description.
        grid->onDescribeRow = [](int row) {
            return row == 0 ? QString("CAP DA 00118") : QString();
        };
        // Records the grid's current row at the moment the action runs; the default-action test
        // checks this list.
        grid->onDblClick = [this] { opened << grid->row(); };
        box = new QLineEdit(&window);
        box->setGeometry(0, 0, 100, 20);
    }

    // Queried again on each call, so after a change the tests read what the grid reports now.
    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(grid); }
    QAccessibleTableInterface* tableOf() const { return table()->tableInterface(); }

    // The labels, grid and box are children of window and are deleted with it; the fixture keeps
    // only pointers to them.
    QWidget window;
    QList<QLabel*> headings;
    StringGrid* grid;
    QLineEdit* box;
    QList<int> opened;
};

TEST_F(GridAccessibleTest, IsATableOfItsRowsAndColumnsHeadedByItsHeadings) {
    QAccessibleInterface* t = table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->role(), QAccessible::Table);
    EXPECT_EQ(t->text(QAccessible::Name), "Località trovate");
    ASSERT_NE(tableOf(), nullptr);
    EXPECT_EQ(tableOf()->rowCount(), 3);
    EXPECT_EQ(tableOf()->columnCount(), 3);
    // Nine children, one per cell of three rows by three columns; the headings are not counted
    // among them.
    EXPECT_EQ(t->childCount(), 9);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(tableOf()->columnDescription(col), headings[col]->text());
        QAccessibleInterface* cell = tableOf()->cellAt(1, col);
        ASSERT_NE(cell, nullptr);
        // Each cell's column header is the label given for its column, not a copy of its text.
        const QList<QAccessibleInterface*> header = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(header[0]->object(), headings[col]);
    }
    // Each cell: its text, its place, the same interface whichever way it is
    // reached.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            QAccessibleInterface* cell = tableOf()->cellAt(row, col);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), grid->cell(col, row));
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), col);
            EXPECT_EQ(cell->parent(), t);
            // Children are counted by row and then by column: cell (1, 2) is child 1 * 3 + 2 = 5.
            EXPECT_EQ(t->child(row * 3 + col), cell);
            EXPECT_EQ(t->indexOfChild(cell), row * 3 + col);
        }
    }
    EXPECT_EQ(tableOf()->cellAt(0, 0)->text(QAccessible::Description), "CAP DA 00118");
    // The row description is the row's non-empty cells followed by its description, joined with ",
    // ".
    EXPECT_EQ(tableOf()->rowDescription(0), "ROMA, RM, 00118, CAP DA 00118");
    EXPECT_EQ(tableOf()->rowDescription(2), "ROMANA, SS");
    // Row 3 or column 3 lies past the last index, so no cell is returned.
    EXPECT_EQ(tableOf()->cellAt(3, 0), nullptr);
    EXPECT_EQ(tableOf()->cellAt(0, 3), nullptr);

    // A row beyond a shrunk row count is no longer a row of the table.
    QAccessibleInterface* last = tableOf()->cellAt(2, 0);
    grid->setRowCount(2);
    EXPECT_EQ(tableOf()->rowCount(), 2);
    // An interface taken before the shrink reports itself invalid afterwards.
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(tableOf()->cellAt(2, 0), nullptr);
}

// The steps run in order, and each one starts from the state the previous step left.
TEST_F(GridAccessibleTest, TheCurrentRowIsTheSelectionAndWithTheFocusItsFirstCellTheFocus) {
    // The box takes the focus first, so the grid starts without it; the window must be active
    // before focus counts.
    box->setFocus();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(box->hasFocus());
    const struct {
        const char* name;
        std::function<void()> act;
        QList<int> selectedRows;
        int focusedRow; // -1: no cell has the focus
    } steps[] = {
        {"RowSelection",
         [this] {
             // A selection across row 1 makes row 1 the only selected row, while the grid still
             // has no focus.
             grid->setSelection({0, 1, 2, 1});
         },
         {1},
         -1},
        {"Focused", [this] { grid->setFocus(); }, {1}, 1},
        {"Moved", [this] { grid->setRow(2); }, {2}, 2},
        {"HiddenSelection",
         [this] {
             // A selection starting at column 3, past the last column, is expected to leave no row
             // selected while the current row, and with it the focused cell, moves to row 0.
             grid->setSelection({3, 0, 3, 0});
         },
         {},
         0},
        {"FocusElsewhere",
         [this] {
             // Row 0 is selected again, then the focus leaves, so row 0 stays selected but no cell
             // has the focus.
             grid->setSelection({0, 0, 2, 0});
             box->setFocus();
         },
         {0},
         -1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Lets the focus and selection changes arrive before the checks run.
        QApplication::processEvents();
        EXPECT_EQ(tableOf()->selectedRows(), step.selectedRows);
        EXPECT_EQ(tableOf()->selectedRowCount(), step.selectedRows.size());
        // Each selected row counts all three of its cells.
        EXPECT_EQ(tableOf()->selectedCellCount(), 3 * step.selectedRows.size());
        QAccessibleInterface* focus = table()->focusChild();
        if (step.focusedRow < 0) {
            EXPECT_EQ(focus, nullptr);
            continue;
        }
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus, tableOf()->cellAt(step.focusedRow, 0));
        EXPECT_TRUE(focus->state().focused);
        EXPECT_FALSE(tableOf()->cellAt(step.focusedRow, 1)->state().focused);
    }
}

TEST_F(GridAccessibleTest, TheDefaultActionOpensTheCurrentRowOnceTheEventIsHandled) {
    grid->setSelection({0, 1, 2, 1});
    QAccessibleActionInterface* actions = table()->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // doAction does not open the row straight away: opened stays empty until the event loop
    // handles the request, and then records current row 1.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(opened.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(opened, QList<int>{1});
}

} // namespace
