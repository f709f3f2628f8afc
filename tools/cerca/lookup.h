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
    std::string text; // UTF-8, as given; searched in its postal capital form
    bool json = false;
};

// Writes every locality the text finds to out, in the order of the mode's
// ordering, one per line: tab-separated name, province, code or codes
// (separated by spaces), second name and notes; with json, one JSON object
// per line. The code is the one the window shows (in postal-code mode, the
// code a city of several was found under), else every code of the comune.
// When nothing is found in locality mode, the names a search that finds
// nothing suggests go to err. Returns the number of localities written. A
// missing file is a MissingData error, a damaged one an IoError.
int lookUp(const LookupRequest& request, std::ostream& out, std::ostream& err);

} // namespace lumetra::cerca
