#pragma once

#include "common/record_file.h"
#include "common/records.h"
#include "locality/search_modes.h"

#include <array>
#include <string>
#include <string_view>

namespace lumetra {

// The locality data files of the main window: localita.loc, open for the whole
// run, and each mode's ordering and prefix index, opened when the mode is
// entered and left open. Reads walk the ordering of the active mode.
class LocalityFiles {
public:
    RecordFile loc;
    std::array<RecordFile, 3> orderings; // unused in locality mode: localita.loc is its ordering
    std::array<RecordFile, 3> indexes;
    ModeId active = LocalityMode;

    // The open ordering file of a mode.
    RecordFile& ordering(ModeId mode) { return mode == LocalityMode ? loc : orderings[mode]; }

    // Positions the active ordering at the 0-based entry s.
    void seek(int s) { ordering(active).seek(s); }

    // The entry at the active ordering's read position, as its locality
    // record; the position advances by one. In postal-code mode a locality
    // with no single code of its own (an empty Cap) shows the code of the
    // entry it was found under.
    TLocalitaRec readNext();

    // The search field (Loc, or Cap in postal-code mode) of the entry at the
    // 1-based position n of the active ordering, without reaching the
    // locality record in postal-code mode. It lies in the file's read buffer
    // and stays valid until the next read of that file.
    std::string_view searchFieldAt(int n);

private:
    TLocalitaRec readLocality(int num);
};

} // namespace lumetra
