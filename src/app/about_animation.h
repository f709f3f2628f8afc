#pragma once

#include "app/credits.h"

#include <vector>

namespace lumetra {

struct InfoState;

// Where the About box's cover lies within its panel, and where its picture
// lies within the cover, in pixels.
struct CoverGeometry {
    int left = 0;
    int width = 0;
    int imageLeft = 0;
    bool operator==(const CoverGeometry&) const = default;
};

// What one tick of the credits draws on the credits area.
struct CreditsDrawing {
    CreditsFont font;               // the font the lines are written in
    std::vector<CreditsLine> lines; // in drawing order
    // The area's font changed in this tick: the area is repainted blank
    // after the lines, and the new font writes from the next tick on.
    bool cleared = false;
};

// The About box's cover and credits: the cover slides away when clicked and
// back when the credits are clicked, two pixels a tick of its timer; the
// credits rise one pixel a tick of theirs, alternating two pages. The box's
// handlers call this and show the result; the timers only call the ticks.
class AboutAnimation {
public:
    // closed: the cover as laid out; areaWidth: the credits area's width;
    // areaFont: the area's font as laid out; ppi: the screen's pixels per
    // inch, which sizes the pages' fonts; geoNames: the credits end with
    // GeoNames' (see creditsLines).
    AboutAnimation(InfoState& state, const CoverGeometry& closed, int areaWidth,
                   const CreditsFont& areaFont, int ppi, const TextMetrics& metrics,
                   bool geoNames = false);

    // The box became the active window: the first time, the closed cover's
    // width and picture position are recorded.
    void activate();
    void coverClick();   // the cover or its picture
    void creditsClick(); // the uncovered credits
    // Space or Enter on the cover's picture: the credits open as a click on
    // the cover opens them, and close as a click on them closes them when
    // they are opening or open.
    void coverKey();
    void coverTick();             // a tick of the cover's timer
    CreditsDrawing creditsTick(); // a tick of the credits' timer
    // The OK button: everything back to closed, both timers stopped.
    void ok();

    const CoverGeometry& cover() const { return cover_; }
    bool creditsTimerRunning() const { return creditsTimer_; }
    bool coverTimerRunning() const { return coverTimer_; }
    const CreditsFont& areaFont() const { return areaFont_; }

private:
    void opening();
    void closing();
    void resetCredits();

    InfoState& s_;
    CoverGeometry cover_;
    int areaWidth_;
    CreditsFont areaFont_;
    int ppi_;
    const TextMetrics& metrics_;
    bool geoNames_;
    bool activated_ = false;
    bool creditsTimer_ = false; // the credits' timer runs
    bool coverTimer_ = false;   // the cover's timer runs
};

} // namespace lumetra
