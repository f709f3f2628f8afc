#pragma once

#include "baselines.h"

#include <filesystem>
#include <string>

namespace lumetra::bench {

// The ordering of a main-window mode ("localita", "cap" or "pv") of the data
// folder dir, read whole: the mode's search field, the cells Loc, Pv, Cap and
// the lists Rec, Bil, Note of each entry.
Ordering localityOrdering(const std::filesystem::path& dir, const std::string& mode);

// A city's street file read whole: Via, the cells Via and Denom, and the
// lists Pv, Cap, Uff and the civic text.
Ordering streetOrdering(const std::filesystem::path& dir, const std::string& base);

} // namespace lumetra::bench
