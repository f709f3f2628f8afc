#pragma once

#include "common/record_file.h"

#include <string_view>

namespace lumetra {

// What the street window holds for one street (Windows-1252 bytes), where the
// texts lie in the files' read buffers: valid until the next read of the
// street file or the civic-numbers file.
struct StreetRow {
    std::string_view Via, Denom, Pv, Cap, Uff;
    std::string_view Civ; // the civic-numbers text, empty when the street has none
};

// Reads the street at the street file's position (which advances by one) and,
// when hasCivici and its Civ is above 0, the civic text that Civ names. A Civ
// beyond the civic-numbers file is an IoError naming the street file and the
// street's record.
StreetRow ReadStreetRow(RecordFile& streets, RecordFile& civici, bool hasCivici);

} // namespace lumetra
