#include "app/about_animation.h"

#include "app/info_state.h"

#include <algorithm>

namespace lumetra {
namespace {

constexpr int kStep = 2;          // pixels the cover and its picture move a tick
constexpr int kCreditsStart = 90; // the cover's width from which the credits scroll
constexpr int kClosedLeft = 1;    // the closed cover's left position
constexpr int kPageTicks = 200;   // ticks of the credits a page lasts

const char* const kOpening = "apri";
const char* const kClosing = "chiudi";

} // namespace

AboutAnimation::AboutAnimation(InfoState& state, const CoverGeometry& closed, int areaWidth,
                               const CreditsFont& areaFont, int ppi, const TextMetrics& metrics,
                               bool geoNames)
    : s_(state), cover_(closed), areaWidth_(areaWidth), areaFont_(areaFont), ppi_(ppi),
      metrics_(metrics), geoNames_(geoNames) {}

void AboutAnimation::activate() {
    if (activated_)
        return;
    activated_ = true;
    s_.ClosedCoverWidth = cover_.width;
    s_.ClosedImageLeft = cover_.imageLeft;
}

void AboutAnimation::coverClick() {
    if (s_.CoverState == kOpening)
        return;
    s_.CoverState = kOpening;
    coverTimer_ = true;
}

void AboutAnimation::coverKey() {
    if (s_.CoverState == kOpening)
        creditsClick();
    else
        coverClick();
}

void AboutAnimation::creditsClick() {
    if (s_.CoverState == kClosing)
        return;
    s_.CoverState = kClosing;
    coverTimer_ = true;
}

void AboutAnimation::coverTick() {
    if (s_.CoverState == kOpening)
        opening();
    else if (s_.CoverState == kClosing)
        closing();
}

// The cover first steps left off the panel's edge, then narrows from the
// right, uncovering the credits; its picture moves left all the while.
void AboutAnimation::opening() {
    if (cover_.width == 0) {
        coverTimer_ = false;
        return;
    }
    if (cover_.width <= kCreditsStart)
        creditsTimer_ = true;
    if (cover_.left >= 0)
        cover_.left -= kStep;
    else // a cover of odd width loses its last pixel in one step
        cover_.width = std::max(cover_.width - kStep, 0);
    cover_.imageLeft -= kStep;
}

// The reverse: the cover widens back to its closed width, steps back onto the
// panel, and in the tick after that the credits stop and start afresh.
void AboutAnimation::closing() {
    if (cover_.width == s_.ClosedCoverWidth) {
        if (cover_.left == kClosedLeft) {
            resetCredits();
            creditsTimer_ = false;
            coverTimer_ = false;
            return;
        }
        cover_.left += kStep;
        cover_.imageLeft += kStep;
    }
    if (cover_.width < s_.ClosedCoverWidth) {
        cover_.width = std::min(cover_.width + kStep, s_.ClosedCoverWidth);
        cover_.imageLeft += kStep;
    }
}

CreditsDrawing AboutAnimation::creditsTick() {
    if (++s_.CreditsOffset >= kPageTicks) {
        s_.CreditsOffset = 0;
        ++s_.CreditsPage;
    }
    // The page's font is set on the area, but the lines of this tick are
    // still written in the area's old font; a change of font repaints the
    // area, wiping them.
    const CreditsFont font = pageFont(s_.CreditsPage, ppi_);
    CreditsDrawing drawing{areaFont_,
                           creditsLines(s_.CreditsPage, s_.CreditsOffset, areaWidth_, areaFont_,
                                        ppi_, metrics_, geoNames_),
                           font != areaFont_};
    areaFont_ = font;
    return drawing;
}

void AboutAnimation::ok() {
    resetCredits();
    s_.CoverState.clear();
    cover_ = {kClosedLeft, s_.ClosedCoverWidth, s_.ClosedImageLeft};
    creditsTimer_ = false;
    coverTimer_ = false;
}

void AboutAnimation::resetCredits() {
    s_.CreditsOffset = 0;
    s_.CreditsPage = 0;
}

} // namespace lumetra
