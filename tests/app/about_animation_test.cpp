// The About box's cover and credits, ticked by hand without any window.
#include "app/about_animation.h"
#include "app/info_state.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace lumetra {
namespace {

// Widths by text; any other text is 6 pixels a byte. Cells 3 pixels higher
// than the font.
class FakeWidths : public TextMetrics {
public:
    // Texts with a width given here are measured by it; every other text is 6 pixels a byte, so
    // "abc" is 18.
    std::map<std::string, int> widths;

    int width(const CreditsFont&, const std::string& text) const override {
        auto it = widths.find(text);
        return it != widths.end() ? it->second : 6 * int(text.size());
    }
    // An 11-pixel font thus gives 14-pixel cells.
    int cellHeight(const CreditsFont& font) const override { return font.pixels + 3; }
};

// The box as laid out at 96 pixels per inch: the cover at 1, 136 wide, its
// picture at 51; the credits area 136 wide in an 11-pixel blue font.
constexpr CoverGeometry kClosed{1, 136, 51};
constexpr CreditsFont kDesignFont{CreditsColour::Blue, 11};

// Builds the animation on the given state and activates it at once, as showing the box would; the
// first activation is what records the closed geometry in the state (ClosedCoverWidth,
// ClosedImageLeft).
struct Box {
    explicit Box(InfoState& state, CoverGeometry closed = kClosed, int ppi = 96,
                 CreditsFont designFont = kDesignFont)
        : animation(state, closed, closed.width, designFont, ppi, widths) {
        animation.activate();
    }
    // Declared before animation so that it is built first: the animation's constructor is handed
    // it.
    FakeWidths widths;
    AboutAnimation animation;
};

// One step of a sequence: a click, some cover ticks, OK or an activation.
enum class Act { Cover, Credits, Tick, Ok, Activate };
// times repeats the act, so {Act::Tick, 70} is seventy cover ticks.
struct Step {
    Act act;
    int times = 1;
};

// Runs the steps in order; creditsTick is never called here, so the credits move only where a test
// ticks them by hand.
void play(AboutAnimation& a, const std::vector<Step>& steps) {
    for (const Step& step : steps)
        for (int i = 0; i < step.times; ++i)
            switch (step.act) {
            case Act::Cover:
                a.coverClick();
                break;
            case Act::Credits:
                a.creditsClick();
                break;
            case Act::Tick:
                a.coverTick();
                break;
            case Act::Ok:
                a.ok();
                break;
            case Act::Activate:
                a.activate();
                break;
            }
}

// The steps to play, then the cover geometry, the state's CoverState ("apri" opening or open,
// "chiudi" closing or closed, empty before any click or after OK) and the two timers expected
// after them.
struct CoverCase {
    const char* name;
    std::vector<Step> steps;
    CoverGeometry cover;
    std::string coverState;
    bool creditsTimer;
    bool coverTimer;
    // Lets gtest print the case by its name in failure messages.
    friend void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }
};

class CoverSequence : public ::testing::TestWithParam<CoverCase> {};

// Whatever the steps, the closed geometry recorded at activation stays 136 wide with its picture
// at 51.
TEST_P(CoverSequence, EndsWhereTheFiguresSay) {
    const CoverCase& c = GetParam();
    InfoState state;
    Box box(state);
    play(box.animation, c.steps);
    EXPECT_EQ(box.animation.cover(), c.cover);
    EXPECT_EQ(state.CoverState, c.coverState);
    EXPECT_EQ(box.animation.creditsTimerRunning(), c.creditsTimer);
    EXPECT_EQ(box.animation.coverTimerRunning(), c.coverTimer);
    EXPECT_EQ(state.ClosedCoverWidth, 136);
    EXPECT_EQ(state.ClosedImageLeft, 51);
}

// Single clicks and OK as steps; ticks(n) gives n cover ticks in one step.
const Step kCover{Act::Cover}, kCredits{Act::Credits}, kOk{Act::Ok}, kActivate{Act::Activate};
Step ticks(int n) {
    return {Act::Tick, n};
}

// The figures step by 2 pixels a tick: the first opening tick moves the cover from 1 to -1 and the
// picture from 51 to 49 at full width; each later one takes 2 off the width and the picture, so
// tick n shows width 136 - 2(n - 1), 90 at tick 24, 0 at tick 69, and tick 70 only stops. Closing
// runs back the same way: 68 ticks regain width 136, the 69th puts the cover back at 1, the 70th
// stops both timers.
INSTANTIATE_TEST_SUITE_P(
    About, CoverSequence,
    ::testing::Values(
        CoverCase{"Closed", {}, {1, 136, 51}, "", false, false},
        CoverCase{"TicksBeforeAnyClickDoNothing", {ticks(5)}, {1, 136, 51}, "", false, false},
        CoverCase{"ClickStartsTheCoverTimer", {kCover}, {1, 136, 51}, "apri", false, true},
        // Tick 1 steps left off the edge; the picture moves with it and within it.
        CoverCase{"FirstTick", {kCover, ticks(1)}, {-1, 136, 49}, "apri", false, true},
        CoverCase{"Tick24", {kCover, ticks(24)}, {-1, 90, 3}, "apri", false, true},
        // The credits start in tick 25, at width 90.
        CoverCase{"Tick25", {kCover, ticks(25)}, {-1, 88, 1}, "apri", true, true},
        CoverCase{"Tick69", {kCover, ticks(69)}, {-1, 0, -87}, "apri", true, true},
        CoverCase{"Tick70StopsTheCover", {kCover, ticks(70)}, {-1, 0, -87}, "apri", true, false},
        CoverCase{"OpenStaysOpen", {kCover, ticks(75)}, {-1, 0, -87}, "apri", true, false},
        CoverCase{"ClosingTick68",
                  {kCover, ticks(70), kCredits, ticks(68)},
                  {-1, 136, 49},
                  "chiudi",
                  true,
                  true},
        CoverCase{"ClosingTick69",
                  {kCover, ticks(70), kCredits, ticks(69)},
                  {1, 136, 51},
                  "chiudi",
                  true,
                  true},
        CoverCase{"ClosingTick70StopsBoth",
                  {kCover, ticks(70), kCredits, ticks(70)},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false},
        // A click against the running direction reverses from where it stands.
        CoverCase{"OpeningReversed",
                  {kCover, ticks(30), kCredits, ticks(29)},
                  {-1, 136, 49},
                  "chiudi",
                  true,
                  true},
        CoverCase{"OpeningReversedCloses",
                  {kCover, ticks(30), kCredits, ticks(31)},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false},
        CoverCase{"ClosingReversed",
                  {kCover, ticks(70), kCredits, ticks(20), kCover, ticks(20)},
                  {-1, 0, -87},
                  "apri",
                  true,
                  true},
        CoverCase{"ClosingReversedOpens",
                  {kCover, ticks(70), kCredits, ticks(20), kCover, ticks(21)},
                  {-1, 0, -87},
                  "apri",
                  true,
                  false},
        CoverCase{"ReversedInItsFirstTick",
                  {kCover, ticks(1), kCredits, ticks(2)},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false},
        // Clicks in the running direction change nothing.
        CoverCase{"CoverClickWhileOpening",
                  {kCover, ticks(10), kCover, ticks(10)},
                  {-1, 98, 11},
                  "apri",
                  false,
                  true},
        CoverCase{
            "CoverClickWhenOpen", {kCover, ticks(70), kCover}, {-1, 0, -87}, "apri", true, false},
        CoverCase{"CreditsClickWhileClosing",
                  {kCover, ticks(70), kCredits, ticks(10), kCredits},
                  {-1, 20, -67},
                  "chiudi",
                  true,
                  true},
        CoverCase{"CreditsClickWhenClosed",
                  {kCover, ticks(70), kCredits, ticks(70), kCredits},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false},
        // A credits click on a box never opened closes at once.
        CoverCase{"CreditsClickOnTheClosedBox",
                  {kCredits, ticks(1)},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false},
        CoverCase{"OkWhileOpening", {kCover, ticks(40), kOk}, {1, 136, 51}, "", false, false},
        CoverCase{"OkWhileClosing",
                  {kCover, ticks(70), kCredits, ticks(9), kOk},
                  {1, 136, 51},
                  "",
                  false,
                  false},
        CoverCase{"OkWhenOpen", {kCover, ticks(70), kOk}, {1, 136, 51}, "", false, false},
        // A later activation keeps the closed geometry recorded by the first.
        CoverCase{"ActivatedAgainWhileOpen",
                  {kCover, ticks(70), kActivate, kCredits, ticks(70)},
                  {1, 136, 51},
                  "chiudi",
                  false,
                  false}),
    [](const auto& test) { return std::string(test.param.name); });

// Opens fully, then 250 credit ticks leave page 1 at offset 50; a closing reversed before it ends
// (20 ticks up to width 40, 21 back to open) keeps them, so the next credit tick gives 51.
TEST(AboutCover, AClosingResetsTheCreditsAndAReversedOneDoesNot) {
    InfoState state;
    Box box(state);
    play(box.animation, {kCover, ticks(70)});
    for (int i = 0; i < 250; ++i)
        box.animation.creditsTick();
    EXPECT_EQ(state.CreditsPage, 1);
    EXPECT_EQ(state.CreditsOffset, 50);

    play(box.animation, {kCredits, ticks(20), kCover, ticks(21)});
    box.animation.creditsTick();
    EXPECT_EQ(state.CreditsPage, 1);
    EXPECT_EQ(state.CreditsOffset, 51);

    // A full closing resets page and offset only on its last tick: after 69 the offset is still
    // 51.
    play(box.animation, {kCredits, ticks(69)});
    EXPECT_EQ(state.CreditsOffset, 51);
    play(box.animation, {ticks(1)});
    EXPECT_EQ(state.CreditsPage, 0);
    EXPECT_EQ(state.CreditsOffset, 0);
}

// OK inside the scope, then the box is destroyed; the state it leaves must give the next box a
// closed start.
TEST(AboutCover, OkResetsEverythingAndTheNextBoxStartsClosed) {
    InfoState state;
    {
        Box box(state);
        play(box.animation, {kCover, ticks(50)});
        for (int i = 0; i < 230; ++i)
            box.animation.creditsTick();
        box.animation.ok();
    }
    EXPECT_EQ(state.CoverState, "");
    EXPECT_EQ(state.CreditsOffset, 0);
    EXPECT_EQ(state.CreditsPage, 0);

    // A new box on the same state opens as the first did: the credits run from tick 25, and their
    // first tick moves the offset to 1 in the author font for 96 pixels per inch, without clearing
    // the area.
    Box next(state);
    EXPECT_EQ(next.animation.cover(), kClosed);
    play(next.animation, {kCover, ticks(25)});
    EXPECT_TRUE(next.animation.creditsTimerRunning());
    const CreditsDrawing first = next.animation.creditsTick();
    EXPECT_EQ(state.CreditsOffset, 1);
    EXPECT_EQ(first.font, authorFont(96));
    EXPECT_FALSE(first.cleared);
}

TEST(AboutCover, AnOddWidthOpensAndClosesFully) {
    // 136 design pixels at 108 pixels per inch make a cover 153 wide: its
    // last pixel goes in one step, and comes back in one.
    InfoState state;
    // The closed geometry at 108 pixels per inch: the cover at 1, 153 wide, its picture at 57.
    Box box(state, {1, 153, 57}, 108);
    // 77 ticks leave width 153 - 2 × 76 = 1 and the picture at 57 - 2 - 152 = -97; the 78th takes
    // the last pixel while the picture still moves 2, to -99; the 79th only stops.
    play(box.animation, {kCover, ticks(77)});
    EXPECT_EQ(box.animation.cover(), (CoverGeometry{-1, 1, -97}));
    play(box.animation, {ticks(1)});
    EXPECT_EQ(box.animation.cover(), (CoverGeometry{-1, 0, -99}));
    play(box.animation, {ticks(1)});
    EXPECT_FALSE(box.animation.coverTimerRunning());

    // Closing mirrors it: 77 ticks restore width 153 with the picture at 55, the 78th puts cover
    // and picture back at 1 and 57, the 79th stops both timers.
    play(box.animation, {kCredits, ticks(77)});
    EXPECT_EQ(box.animation.cover(), (CoverGeometry{-1, 153, 55}));
    play(box.animation, {ticks(1)});
    EXPECT_EQ(box.animation.cover(), (CoverGeometry{1, 153, 57}));
    play(box.animation, {ticks(1)});
    EXPECT_FALSE(box.animation.coverTimerRunning());
    EXPECT_FALSE(box.animation.creditsTimerRunning());
}

} // namespace
} // namespace lumetra
