#pragma once

#include <QString>

#include <variant>
#include <vector>

namespace lumetra {

enum class PageOrientation { Portrait, Landscape };

// What a printer offers a job: its orientation, the width and height of its
// printable area in device pixels, and its vertical resolution in dots per
// inch.
struct PrinterPage {
    PageOrientation orientation = PageOrientation::Portrait;
    int width = 0;
    int height = 0;
    int dpi = 0;
    friend bool operator==(const PrinterPage&, const PrinterPage&) = default;
};

// The operations a print job is drawn with, in device pixels measured from
// the top-left corner of the printable area.

// Selects the font of the texts that follow. em is the font's em height in
// device pixels, the size in points at the printer's resolution.
struct FontOp {
    QString family;
    bool bold = false;
    int points = 0;
    int em = 0;
    friend bool operator==(const FontOp&, const FontOp&) = default;
};

// Draws a text with the top-left corner of its character cell at (x, y).
struct TextOp {
    QString text;
    int x = 0;
    int y = 0;
    friend bool operator==(const TextOp&, const TextOp&) = default;
};

// Draws a line with the default pen: solid black, one device pixel wide.
struct LineOp {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const LineOp&, const LineOp&) = default;
};

using DrawOp = std::variant<FontOp, TextOp, LineOp>;
using DrawOps = std::vector<DrawOp>;

} // namespace lumetra
