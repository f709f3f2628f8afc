#pragma once

#include <string>

namespace lumetra {

// The About box's state for the whole run of the program, not per box:
// created by the program entry and handed to each box, so that a box starts
// where the last one left off and each test can start from fresh state.
struct InfoState {
    int CreditsOffset = 0;  // pixels the current credits page has scrolled up, 0 to 199
    int CreditsPage = 0;    // credits pages begun since the last reset; even: the author page
    std::string CoverState; // "apri" (opening or open), "chiudi" (closing or closed) or empty
    int ClosedCoverWidth = 0;
    int ClosedImageLeft = 0; // the picture's left position within the closed cover
};

} // namespace lumetra
