#pragma once

#include "common/record_file.h"

#include <string>

namespace lumetra {

// What the street window holds for one street (Windows-1252 bytes).
struct StreetRow {
    std::string Via, Denom, Pv, Cap, Uff;
    std::string Civ; // the civic-numbers text, empty when the street has none
};

// Reads the street at the street file's position (which advances by one) and,
// when hasCivici and its Civ is above 0, the civic text that Civ names.
StreetRow ReadStreetRow(RecordFile& streets, RecordFile& civici, bool hasCivici);

} // namespace lumetra
