#pragma once

#include "support/qt_print.h"

#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <ostream>
#include <vector>

namespace lumetra::test {

// One of the two result grids, as the driver's state shows it, over the
// numbered data sets (entry n is "L<nnn>" or "VIA S<nnn>", with a note on
// every seventh or every third).
struct GridSide {
    const char* name;
    const char* grid;      // the grid's object name, for %G in scripts
    const char* bar;       // the scroll bar's, for %B
    const char* searchBox; // the window's search box
    int visibleRows;
    int columns;
    const char* entryFormat;
    int noteEvery;
    const char* notePrefix;
    bool street;

    // Column 0 of numbered entry n, and its note ("" for none).
    QString entry(int n) const;
    QString note(int n) const;
    // The object of the state that holds the window's controls.
    QJsonObject controls(const QJsonObject& state) const;
    QJsonObject gridState(const QJsonObject& state) const;
    QJsonObject searchBoxState(const QJsonObject& state) const;
    int thumb(const QJsonObject& state) const;
    int savedRow(const QJsonObject& state) const;
    // The script with %G and %B replaced by the grid's and the scroll bar's names.
    QString script(const QString& actions) const;
};

extern const GridSide kMainGrid;
extern const GridSide kStreetGrid;

// Test names show the side by its name, not by its address.
inline void PrintTo(const GridSide* side, std::ostream* os) {
    *os << side->name;
}

// What a result grid shows: the numbered entries first..first+count-1, the
// current row and the thumb's position.
struct View {
    int first;
    int count;
    int row;
    int thumb;
};

// Checks the rows, current row and thumb, and what follows from them: the
// selection (the whole current row while the grid has the focus, a column the
// grid does not have while it has not) and the notes line (the current row's
// note, shown only with the focus and a note).
void expectView(const GridSide& side, const QJsonObject& state, const View& view);

// One step of a walk: its actions, then what the grid shows.
struct Step {
    const char* actions;
    View view;
};

// Runs setup, then the steps one after another in one run of the driver, and
// checks the state after each step. Returns the states, one per step.
std::vector<QJsonObject> expectWalk(const std::filesystem::path& dir, const GridSide& side,
                                    const QString& setup, const std::vector<Step>& steps);

} // namespace lumetra::test
