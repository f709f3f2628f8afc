#pragma once

#include "locality/search_modes.h"

#include <ostream>
#include <string>

namespace lumetra::cerca {

// A lookup from the command line: the localities whose search field, in a
// mode's ordering, begins with a text.
struct LookupRequest {
    std::string folder; // the data folder
    ModeId mode = LocalityMode;
    // UTF-8, as given; searched without the white space around it (and of
    // several cells or lines, the first), in its postal capital form.
    std::string text;
    bool json = false;
};

// Writes every locality the text finds to out, in the order of the mode's
// ordering, one per line: tab-separated name, province, code or codes
// (separated by spaces), second name and notes; with json, one JSON object
// per line. The code is the one the window shows (in postal-code mode, the
// code a city of several was found under), else every code of the comune.
// When nothing is found, err says so, in locality mode with the names a
// search that finds nothing suggests, in postal-code mode for a city's
// generic code whose it is. Returns the number of localities written. A
// missing file is a MissingData error, a damaged one an IoError.
int lookUp(const LookupRequest& request, std::ostream& out, std::ostream& err);

} // namespace lumetra::cerca
