// The credits pages: fonts, line heights, centring, and the pages taking
// turns as the credits tick.
#include "app/about_animation.h"
#include "app/credits.h"
#include "app/info_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace lumetra {
namespace {

// Every text the same width, but for those named; the cells as high as those
// of the design's font, a quarter more than the font's height (13 for an
// 11-pixel font, 16 for 13 pixels).
class FixedWidths : public TextMetrics {
public:
    explicit FixedWidths(int width) : width_(width) {}
    std::string wide;
    int wideWidth = 0;

    int width(const CreditsFont&, const std::string& text) const override {
        return text == wide ? wideWidth : width_;
    }
    int cellHeight(const CreditsFont& font) const override { return font.pixels + font.pixels / 4; }

private:
    int width_;
};

std::vector<int> ys(const std::vector<CreditsLine>& lines) {
    std::vector<int> out;
    for (const auto& line : lines)
        out.push_back(line.y);
    return out;
}

TEST(Credits, FontsFollowTheScreen) {
    struct Case {
        int ppi;
        int author;
        int description;
    };
    for (const Case& c : {Case{96, 11, 13}, Case{120, 13, 17}, Case{144, 16, 20}}) {
        SCOPED_TRACE(c.ppi);
        EXPECT_EQ(authorFont(c.ppi), (CreditsFont{CreditsColour::Blue, c.author}));
        EXPECT_EQ(descriptionFont(c.ppi), (CreditsFont{CreditsColour::Red, c.description}));
        EXPECT_EQ(pageFont(0, c.ppi), authorFont(c.ppi));
        EXPECT_EQ(pageFont(3, c.ppi), descriptionFont(c.ppi));
    }
}

// The lines' heights on each page, with each blank line where the cell of
// the text above it ends: in the design's font 3 pixels and the font's height
// below the text, counting an 11-pixel font as 10.
TEST(Credits, LinesLieAtTheirHeightsLessTheOffset) {
    struct Case {
        const char* name;
        int page;
        CreditsFont font;
        int offset;
        std::vector<int> ys;
    };
    const Case cases[] = {
        {"Author11", 0, {CreditsColour::Blue, 11}, 0, {60, 73, 80, 93, 100, 115}},
        {"Author11Scrolled", 2, {CreditsColour::Blue, 11}, 7, {53, 66, 73, 86, 93, 108}},
        // A 16-pixel font's cells are 20 high.
        {"Author16", 0, {CreditsColour::Blue, 16}, 0, {60, 80, 80, 100, 100, 115}},
        {"Description13", 1, {CreditsColour::Red, 13}, 0, {80, 96, 100, 116, 120, 140, 160, 176}},
        {"Description13Scrolled",
         1,
         {CreditsColour::Red, 13},
         199,
         {-119, -103, -99, -83, -79, -59, -39, -23}},
    };
    const FixedWidths widths(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ys(creditsLines(c.page, c.offset, 136, c.font, 96, widths)), c.ys);
    }
}

// On any screen the heights grow with the fonts: no text's cell reaches the
// next line, each blank line starts where the cell of the text it follows
// ends, and by the last tick of a page every text has left the area at the
// top.
TEST(Credits, HeightsGrowWithTheScreen) {
    const FixedWidths widths(20);
    for (const int ppi : {96, 120, 144, 192})
        for (const int page : {0, 1}) {
            SCOPED_TRACE(std::to_string(ppi) + " ppi, page " + std::to_string(page));
            const CreditsFont font = pageFont(page, ppi);
            const auto lines = creditsLines(page, 0, 136, font, ppi, widths);
            const int cell = widths.cellHeight(font);
            const CreditsLine* text = nullptr; // the last text line
            for (const CreditsLine& line : lines) {
                if (text != nullptr) {
                    EXPECT_GE(line.y, text->y + cell) << line.text << " after " << text->text;
                }
                if (line.text == kBlankLine) {
                    ASSERT_NE(text, nullptr);
                    EXPECT_EQ(line.y, text->y + cell) << "blank after " << text->text;
                } else {
                    text = &line;
                }
            }
            for (const CreditsLine& line : creditsLines(page, 199, 136, font, ppi, widths)) {
                if (line.text != kBlankLine) {
                    EXPECT_LE(line.y + cell, 0) << line.text;
                }
            }
        }
}

// With places from GeoNames in the data, the description page ends with
// their credit and its blank line, which at every resolution follow the
// page's last line and leave the area by the page's last tick; the author
// page stays as it is.
TEST(Credits, GeoNamesEndsTheDescriptionPage) {
    const FixedWidths widths(20);
    for (const int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(std::to_string(ppi) + " ppi");
        const CreditsFont font = descriptionFont(ppi);
        const auto plain = creditsLines(1, 0, 136, font, ppi, widths);
        const auto with = creditsLines(1, 0, 136, font, ppi, widths, true);
        ASSERT_EQ(with.size(), plain.size() + 1);
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), with.begin()));
        const CreditsLine& credit = with[plain.size()];
        EXPECT_EQ(credit.text, "Frazioni: GeoNames");
        EXPECT_EQ(credit.y, 180 * ppi / 96);
        EXPECT_GE(credit.y, plain[plain.size() - 2].y + font.pixels);
        // No descenders: no blank line follows it.
        EXPECT_EQ(with.back().text, "Frazioni: GeoNames");
        const auto last = creditsLines(1, 199, 136, font, ppi, widths, true);
        EXPECT_LE(last[plain.size()].y + font.pixels, 0);
        EXPECT_EQ(creditsLines(0, 0, 136, authorFont(ppi), ppi, widths, true),
                  creditsLines(0, 0, 136, authorFont(ppi), ppi, widths));
    }
}

TEST(Credits, TextsAreCentredAndBlankLinesStartAtOne) {
    const FixedWidths widths(27); // (136 - 27) / 2 = 54.5
    const auto lines = creditsLines(1, 0, 136, descriptionFont(96), 96, widths);
    const std::vector<std::string> texts{"Il programma",        "",
                                         "permette la ricerca", "",
                                         "dei C.A.P. di tutte", "le località e zone",
                                         "postali d'Italia.",   ""};
    ASSERT_EQ(lines.size(), texts.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        if (texts[i].empty()) {
            EXPECT_EQ(lines[i].x, 1);
            EXPECT_EQ(lines[i].text, std::string(38, ' '));
        } else {
            EXPECT_EQ(lines[i].x, 54);
            EXPECT_EQ(lines[i].text, texts[i]);
        }
    }
    const auto author = creditsLines(0, 0, 136, authorFont(96), 96, widths);
    const std::vector<std::string> authorTexts{
        "© 2026 Lumetra",        kBlankLine,         "by", kBlankLine,
        "Gli autori di Lumetra", "vedi il README.md"};
    ASSERT_EQ(author.size(), authorTexts.size());
    for (size_t i = 0; i < author.size(); ++i)
        EXPECT_EQ(author[i].text, authorTexts[i]) << i;
}

TEST(Credits, AWideTextGetsANegativeXHalvedTowardZero) {
    FixedWidths widths(20);
    widths.wide = "by";
    for (auto [width, x] : {std::pair{136, 0}, {137, 0}, {138, -1}, {201, -32}, {202, -33}}) {
        SCOPED_TRACE(width);
        widths.wideWidth = width;
        EXPECT_EQ(creditsLines(0, 0, 136, authorFont(96), 96, widths)[2].x, x);
    }
}

// Ticks of the credits on a box opened at ppi with its area's design font.
class CreditsTicks {
public:
    CreditsTicks(int ppi, CreditsFont designFont)
        : widths_(20), animation_(state, {1, 136, 51}, 136, designFont, ppi, widths_) {}

    CreditsDrawing tick(int times = 1) {
        CreditsDrawing last;
        for (int i = 0; i < times; ++i)
            last = animation_.creditsTick();
        return last;
    }

    InfoState state;

private:
    FixedWidths widths_;
    AboutAnimation animation_;
};

TEST(Credits, PagesTakeTurnsEveryTwoHundredTicks) {
    CreditsTicks credits(96, {CreditsColour::Blue, 11});
    struct Expect {
        int tick; // the tick's number since the start
        int offset;
        int page;
        CreditsFont drawnIn;
        bool cleared;
        int firstY;
    };
    const CreditsFont blue{CreditsColour::Blue, 11}, red{CreditsColour::Red, 13};
    const Expect expects[] = {
        {1, 1, 0, blue, false, 59},
        {2, 2, 0, blue, false, 58},
        {199, 199, 0, blue, false, -139},
        // The description page begins: its first tick is still written in
        // the author font, and the change of font clears the area.
        {200, 0, 1, blue, true, 80},
        {201, 1, 1, red, false, 79},
        {399, 199, 1, red, false, -119},
        {400, 0, 2, red, true, 60},
        {401, 1, 2, blue, false, 59},
        {600, 0, 3, blue, true, 80},
    };
    int done = 0;
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.tick);
        const CreditsDrawing drawing = credits.tick(e.tick - done);
        done = e.tick;
        EXPECT_EQ(credits.state.CreditsOffset, e.offset);
        EXPECT_EQ(credits.state.CreditsPage, e.page);
        EXPECT_EQ(drawing.font, e.drawnIn);
        EXPECT_EQ(drawing.cleared, e.cleared);
        ASSERT_FALSE(drawing.lines.empty());
        EXPECT_EQ(drawing.lines[0].y, e.firstY);
    }
}

TEST(Credits, TheFirstTickClearsWhenTheDesignFontDiffers) {
    // At 192 pixels per inch the design font scales to 22 pixels, the author
    // page's 8 points to 21.
    CreditsTicks credits(192, {CreditsColour::Blue, 22});
    const CreditsDrawing first = credits.tick();
    EXPECT_TRUE(first.cleared);
    EXPECT_EQ(first.font, (CreditsFont{CreditsColour::Blue, 22}));
    const CreditsDrawing second = credits.tick();
    EXPECT_FALSE(second.cleared);
    EXPECT_EQ(second.font, (CreditsFont{CreditsColour::Blue, 21}));

    CreditsTicks same(96, {CreditsColour::Blue, 11});
    EXPECT_FALSE(same.tick().cleared);
}

} // namespace
} // namespace lumetra
