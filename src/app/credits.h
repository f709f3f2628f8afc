#pragma once

#include <string>
#include <vector>

namespace lumetra {

// The credits that scroll in the About box: two pages, the author page and
// the description page, each a list of lines at fixed heights that rise by
// the page's offset. Plain arithmetic: the text's measures come from the
// caller.

enum class CreditsColour { Blue, Red };

// A font of the credits area: its colour and the height it reports in pixels.
struct CreditsFont {
    CreditsColour colour = CreditsColour::Blue;
    int pixels = 0;
    bool operator==(const CreditsFont&) const = default;
};

// The height in pixels of a font of the given points at ppi pixels per inch,
// rounded to the nearest pixel.
int fontPixels(int points, int ppi);
// The author page's font (even pages): blue, 8 points.
CreditsFont authorFont(int ppi);
// The description page's font (odd pages): red, 10 points.
CreditsFont descriptionFont(int ppi);
CreditsFont pageFont(int page, int ppi);

// Measures text for the credits area.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // The width in pixels of text (UTF-8) written in font.
    virtual int width(const CreditsFont& font, const std::string& text) const = 0;
    // The height in pixels of the cell a text written in font fills.
    virtual int cellHeight(const CreditsFont& font) const = 0;
};

// One text drawn opaquely with its top left corner at (x, y) of the area.
struct CreditsLine {
    int x = 0;
    int y = 0;
    std::string text; // UTF-8
    bool operator==(const CreditsLine&) const = default;
};

// A blank line: spaces that wipe the band below a text line.
extern const std::string kBlankLine;

// The lines of page (even: author, odd: description) scrolled up by offset,
// in drawing order, written in font across an area areaWidth wide, on a
// screen of ppi pixels per inch. The pages' heights and the offset are design
// pixels at 96 pixels per inch, scaled to the screen like every other
// coordinate, so that the lines keep their spacing as their fonts grow. A
// blank line starts where the cell of the text above it ends: however many
// pixels the text rose since the last tick, what it left below its cell is
// wiped, and nothing of the text itself. With geoNames (the locality files
// hold places from GeoNames, which asks to be credited), the description page
// ends with their credit.
std::vector<CreditsLine> creditsLines(int page, int offset, int areaWidth, const CreditsFont& font,
                                      int ppi, const TextMetrics& metrics, bool geoNames = false);

} // namespace lumetra
