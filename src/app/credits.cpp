#include "app/credits.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace lumetra {
namespace {

// One text of a page, centred at design height y, and whether a blank line
// follows it: below each text with descenders, which leave ink in the rows
// under the text as it rises.
struct PageLine {
    const char* text;
    int y;
    bool blankBelow;
};

// The author page. Lumetra is written by its developers, named by no one
// person; the README, installed with the package's documentation, is where to
// read more. Lumetra has neither an e-mail address nor a web site: the page
// has no lines for them.
constexpr PageLine kAuthorPage[] = {
    {"© 2026 Lumetra", 60, true},
    {"by", 80, true},
    {"Gli autori di Lumetra", 100, false},
    {"vedi il README.md", 115, false},
};

constexpr PageLine kDescriptionPage[] = {
    {"Il programma", 80, true},          {"permette la ricerca", 100, true},
    {"dei C.A.P. di tutte", 120, false}, {"le località e zone", 140, false},
    {"postali d'Italia.", 160, true},
};

// The last line of the description page while places from GeoNames are in
// use, low enough to rise into the area before the page ends and to leave it
// by its last tick.
constexpr PageLine kGeoNamesLine{"Frazioni: GeoNames", 180, false};

bool isAuthorPage(int page) {
    return page % 2 == 0;
}

} // namespace

const std::string kBlankLine(38, ' ');

int fontPixels(int points, int ppi) {
    return (points * ppi + 36) / 72;
}

CreditsFont authorFont(int ppi) {
    return {CreditsColour::Blue, fontPixels(8, ppi)};
}

CreditsFont descriptionFont(int ppi) {
    return {CreditsColour::Red, fontPixels(10, ppi)};
}

CreditsFont pageFont(int page, int ppi) {
    return isAuthorPage(page) ? authorFont(ppi) : descriptionFont(ppi);
}

std::vector<CreditsLine> creditsLines(int page, int offset, int areaWidth, const CreditsFont& font,
                                      int ppi, const TextMetrics& metrics, bool geoNames) {
    std::vector<PageLine> lines;
    if (isAuthorPage(page)) {
        lines.assign(std::begin(kAuthorPage), std::end(kAuthorPage));
    } else {
        lines.assign(std::begin(kDescriptionPage), std::end(kDescriptionPage));
        if (geoNames)
            lines.push_back(kGeoNamesLine);
    }
    const int cell = metrics.cellHeight(font);
    // A design height on the screen, rounded down also above the area.
    auto scaled = [ppi](int y) { return static_cast<int>(std::floor(y * ppi / 96.0)); };
    std::vector<CreditsLine> out;
    out.reserve(2 * lines.size());
    for (const PageLine& line : lines) {
        const int y = scaled(line.y - offset);
        // Integer division truncates toward zero, also for a text wider than
        // the area.
        out.push_back({(areaWidth - metrics.width(font, line.text)) / 2, y, line.text});
        if (line.blankBelow)
            out.push_back({1, y + cell, kBlankLine});
    }
    return out;
}

} // namespace lumetra
