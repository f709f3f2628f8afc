#pragma once

#include "common/record_file.h"
#include "locality/search_modes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumetra {

// One entry of an ordering as the locality search shows it. The bytes stay valid
// until the next read of localita.loc or of the ordering.
struct LocalityEntry {
    std::span<const std::uint8_t> record; // its locality record
    // The postal code shown: the record's own, or in postal-code mode, for a
    // locality with no single code of its own (an empty Cap), the code of the
    // entry it was found under.
    std::string_view cap;
    // The search field of the active mode's ordering for this entry.
    std::string_view searchField;
    // The 1-based number of its locality record in localita.loc.
    int locality = 0;
};

// The locality data files: localita.loc, open for the whole
// run, and each mode's ordering and prefix index, opened when the mode is
// entered and left open. Reads walk the ordering of the active mode.
class LocalityFiles {
public:
    RecordFile loc;
    // By mode; unused for a mode whose ordering is localita.loc itself.
    std::array<RecordFile, kModeCount> orderings;
    std::array<RecordFile, kModeCount> indexes;
    ModeId active = LocalityMode;

    // The open ordering file of a mode.
    RecordFile& ordering(ModeId mode) {
        return SearchModes[mode].orderingFile ? orderings[mode] : loc;
    }
    const RecordFile& ordering(ModeId mode) const {
        return SearchModes[mode].orderingFile ? orderings[mode] : loc;
    }

    // Whether a file the active mode reads (localita.loc, the ordering, the
    // index) has been written over since it was opened.
    bool changed() const;
    // Closes every file.
    void close();

    // Positions the active ordering at the 0-based entry s.
    void seek(int s) { ordering(active).seek(s); }

    // The entry at the active ordering's read position; the position
    // advances by one. An entry that leads outside localita.loc is an IoError
    // naming the ordering file and the entry.
    LocalityEntry readNext();

    // The first entry from the 1-based position first up to last of the
    // active ordering whose search field begins with text, compared where it
    // lies in the ordering file without reaching the locality record; 0 when
    // none does. Only a mode whose search field lies in its entries is
    // scanned so.
    int findInRun(int first, int last, std::string_view text);
};

// The search field of the last entry of a mode's ordering, which holds at
// least one: the Loc of localita.loc's last record (ordering is loc itself in
// locality mode), the Cap of locacap.cod's, or the Pv of the locality that
// locapv.cod's last entry leads to. The text stays valid until the next read
// of either file.
std::string_view lastSearchField(ModeId mode, RecordFile& ordering, RecordFile& loc);

} // namespace lumetra
