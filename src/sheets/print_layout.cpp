#include "sheets/print_layout.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace lumetra {
namespace {

const QString kFamily = QStringLiteral("Times New Roman");

constexpr int kLeft = 150;      // heading, labels and both rules
constexpr int kRight = 2200;    // right end of both rules
constexpr int kValueLeft = 550; // values
constexpr int kHeadingLine = 200;
constexpr int kUpperRule = 250;
constexpr int kRowBase = 350;
constexpr std::array<int, 6> kRowOffsets{40, 140, 240, 340, 440, 540};
constexpr int kLowerRule = 1000;
constexpr int kHeadingPoints = 14;
constexpr int kLabelPoints = 12;

// The font's em height in device pixels: points at dpi, halves rounded up.
int emHeight(int points, int dpi) {
    return (2 * points * dpi + 72) / 144;
}

} // namespace

int roundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return int(below) + 1;
    return int(below);
}

DrawOps printLayout(const SheetRows& rows, const PrinterPage& page) {
    const bool landscape = page.orientation == PageOrientation::Landscape;
    const double hScale = (landscape ? 3357.0 : 2331.0) / page.width;
    const double vScale = (landscape ? 2331.0 : 3357.0) / page.height;
    auto x = [&](int k) { return roundHalfEven(k / hScale); };
    auto y = [&](int k) { return roundHalfEven(k / vScale); };
    DrawOps ops;
    // Sizes in points are the same on every printer: the em height in pixels
    // follows the printer's resolution, as the positions do.
    const FontOp heading{kFamily, true, kHeadingPoints, emHeight(kHeadingPoints, page.dpi)};
    ops.push_back(heading);
    ops.push_back(TextOp{"Lumetra", x(kLeft), y(kHeadingLine) - heading.em});
    ops.push_back(LineOp{x(kLeft), y(kUpperRule), x(kRight), y(kUpperRule)});

    const int size = kLabelPoints;
    const int em = emHeight(size, page.dpi);
    auto rowTop = [&](std::size_t i) { return y(kRowBase) + y(kRowOffsets[i]) - em; };
    ops.push_back(FontOp{kFamily, false, size, em});
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].label.isEmpty())
            ops.push_back(TextOp{rows[i].label, x(kLeft), rowTop(i)});
    ops.push_back(FontOp{kFamily, true, size, em});
    for (std::size_t i = 0; i < rows.size(); ++i)
        ops.push_back(TextOp{rows[i].value, x(kValueLeft), rowTop(i)});

    ops.push_back(LineOp{x(kLeft), y(kLowerRule), x(kRight), y(kLowerRule)});
    return ops;
}

} // namespace lumetra
