#include "app/credits.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace lumetra {
namespace {

// One line of a page: a text centred at design height y, or a blank line
// (text nullptr) at y plus the page's line height T.
struct PageLine {
    const char* text;
    int y;
};

// The author page. Lumetra is written by its developers, named by no one
// person; the README (installed with the package's documentation), and the help file cap.hlp
// beside the program, are where to read more.
constexpr PageLine kAuthorPage[] = {
    {"© 2026 Lumetra", 60},
    {nullptr, 63},
    {"by", 80},
    {nullptr, 83},
    {"Gli autori di Lumetra", 100},
    {"vedi il README.md", 115},
    {"E-mail", 135},
    {"nessun indirizzo", 150},
    {nullptr, 153},
    {"Web", 170},
    {nullptr, 173},
    {"guida in cap.hlp", 185},
    {nullptr, 188},
};

constexpr PageLine kDescriptionPage[] = {
    {"Il programma", 80},         {nullptr, 83},
    {"permette la ricerca", 100}, {nullptr, 103},
    {"dei C.A.P. di tutte", 120}, {"le località e zone", 140},
    {"postali d'Italia.", 160},   {nullptr, 163},
};

// The last line of the description page while places from GeoNames are in
// use, low enough to rise into the area before the page ends and to leave it
// by its last tick.
constexpr PageLine kGeoNamesLines[] = {
    {"Frazioni: GeoNames", 180},
    {nullptr, 183},
};

bool isAuthorPage(int page) {
    return page % 2 == 0;
}

// T: the font's height made positive; on the author page a font of 11 pixels
// counts as 10.
int lineHeight(int page, const CreditsFont& font) {
    const int t = std::abs(font.pixels);
    return isAuthorPage(page) && t == 11 ? 10 : t;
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
                                      int ppi, const TextWidths& widths, bool geoNames) {
    std::vector<PageLine> lines;
    if (isAuthorPage(page)) {
        lines.assign(std::begin(kAuthorPage), std::end(kAuthorPage));
    } else {
        lines.assign(std::begin(kDescriptionPage), std::end(kDescriptionPage));
        if (geoNames)
            lines.insert(lines.end(), std::begin(kGeoNamesLines), std::end(kGeoNamesLines));
    }
    const int t = lineHeight(page, font);
    // A design height on the screen, rounded down also above the area.
    auto scaled = [ppi](int y) { return static_cast<int>(std::floor(y * ppi / 96.0)); };
    std::vector<CreditsLine> out;
    out.reserve(lines.size());
    for (const PageLine& line : lines) {
        const int y = scaled(line.y - offset);
        if (line.text == nullptr) {
            out.push_back({1, y + t, kBlankLine});
        } else {
            // Integer division truncates toward zero, also for a text wider
            // than the area.
            const int x = (areaWidth - widths.width(font, line.text)) / 2;
            out.push_back({x, y, line.text});
        }
    }
    return out;
}

} // namespace lumetra
