#pragma once

#include "text/print_ops.h"

#include <QString>

#include <array>

namespace lumetra {

// One row of a printed detail sheet: its label (empty for a row without one)
// and its value.
struct SheetRow {
    QString label;
    QString value;
    friend bool operator==(const SheetRow&, const SheetRow&) = default;
};
using SheetRows = std::array<SheetRow, 6>;

// The printed page of a detail sheet, laid out on a design page of
// 2331 × 3357 units (3357 × 2331 in landscape) scaled to the printer's
// printable area: the heading "Lumetra", a rule, the labels, the values and a
// closing rule, in the order they are drawn.
DrawOps printLayout(const SheetRows& rows, const PrinterPage& page);

// x rounded to the nearest integer, an exact half to the even neighbour.
int roundHalfEven(double x);

} // namespace lumetra
