#pragma once

#include "common/io_error.h"
#include "common/record_file.h"
#include "locality/search_modes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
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
    // index) has been written over since it was opened, or another file has
    // taken its name (RecordFile::changed, replaced): a look at each file
    // and its path.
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

// The search field of the entry at a 0-based position of a mode's ordering:
// the Loc of a localita.loc record (ordering is loc itself in locality mode),
// the Cap of a locacap.cod entry, or the Pv of the locality that a locapv.cod
// entry leads to. The text stays valid until the next read of either file.
std::string_view searchFieldAt(ModeId mode, RecordFile& ordering, RecordFile& loc, int position);

// Whether a mode's ordering and localita.loc have entries, as a data set's
// always do; an IoError naming the file that has none otherwise (what a
// copy cut short leaves).
void requireEntries(const RecordFile& ordering, const RecordFile& loc);
// The error of a localita.loc without records.
IoError localitiesWithoutRecords(const std::string& loc);
// The error of an ordering file without entries beside a localita.loc of
// `localities` records.
IoError orderingWithoutEntries(const std::string& ordering, const std::string& loc, int localities);

} // namespace lumetra
