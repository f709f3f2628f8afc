/*
 * Reads the entries of the active search mode, either straight from localita.loc or through an
 * ordering file whose entries carry a 1-based locality number leading into localita.loc. It also
 * builds the errors for data files that have no entries. readLocalityOf checks that number before
 * seeking, so a damaged ordering becomes an IoError instead of a read outside the file. readNext
 * and searchFieldAt both go through it.
 */
#include "locality/locality_files.h"

#include "common/records.h"

namespace lumetra {
namespace {

// The locality record that the entry just read from a postal-code or province
// ordering leads to. An entry that leads outside localita.loc is an IoError
// naming the ordering file and the entry.
std::span<const std::uint8_t> readLocalityOf(const SearchModeDef& mode, const RecordFile& ordering,
                                             std::span<const std::uint8_t> entry, RecordFile& loc) {
    // Valid numbers are 1 to recordCount; seek is 0-based, so number 5 reads record 4.
    const int num = readInt16(entry, *mode.localityNumberOffset);
    if (num < 1 || num > loc.recordCount())
        throw IoError::pointsOutside(ordering.path(), ordering.position(), IoError::Pointer::Record,
                                     num, loc.path(), loc.recordCount());
    loc.seek(num - 1);
    return loc.read();
}

} // namespace

bool LocalityFiles::changed() const {
    // Only the active mode's files are checked, and a file that is not open is skipped, as the
    // unused ordering slot of a mode read from localita.loc always is.
    for (const RecordFile* file : {&loc, &orderings[active], &indexes[active]})
        if (file->isOpen() && (file->changed() || file->replaced()))
            return true;
    return false;
}

void LocalityFiles::close() {
    loc.close();
    for (auto* files : {&orderings, &indexes})
        for (RecordFile& file : *files)
            file.close();
}

LocalityEntry LocalityFiles::readNext() {
    const SearchModeDef& mode = SearchModes[active];
    // Without a locality number the ordering is localita.loc itself, so the entry read is the
    // locality record. The position after the read is given as its 1-based number.
    if (!mode.localityNumberOffset) {
        const auto record = loc.read();
        return {record, viewField(record, TLocalitaRec::CapField),
                viewField(record, mode.searchField), loc.position()};
    }
    RecordFile& file = orderings[active];
    const auto entry = file.read();
    const auto record = readLocalityOf(mode, file, entry, loc);
    std::string_view cap = viewField(record, TLocalitaRec::CapField);
    // In postal-code mode a locality with no Cap of its own shows the code of the entry it was
    // found under.
    if (cap.empty() && mode.codeFromEntry)
        cap = viewField(entry, mode.searchField);
    return {record, cap, viewField(mode.entrySearchField ? entry : record, mode.searchField),
            loc.position()};
}

int LocalityFiles::findInRun(int first, int last, std::string_view text) {
    // first - 1 makes the start 0-based while last is passed as it is; the + 1 turns the found
    // index back into a 1-based position.
    return ordering(active).findPrefix(first - 1, last, SearchModes[active].searchField, text) + 1;
}

std::string_view searchFieldAt(ModeId mode, RecordFile& ordering, RecordFile& loc, int position) {
    const SearchModeDef& def = SearchModes[mode];
    ordering.seek(position);
    const auto entry = ordering.read();
    if (def.entrySearchField)
        return viewField(entry, def.searchField);
    return viewField(readLocalityOf(def, ordering, entry, loc), def.searchField);
}

void requireEntries(const RecordFile& ordering, const RecordFile& loc) {
    // localita.loc is checked first, so when both are empty the error names it rather than the
    // ordering.
    if (loc.recordCount() == 0)
        throw localitiesWithoutRecords(loc.path());
    if (ordering.recordCount() == 0)
        throw orderingWithoutEntries(ordering.path(), loc.path(), loc.recordCount());
}

IoError localitiesWithoutRecords(const std::string& loc) {
    return {loc, "il file non ha località: è vuoto o incompleto"};
}

IoError orderingWithoutEntries(const std::string& ordering, const std::string& loc,
                               int localities) {
    return {ordering, "il file non ha voci, ma " + loc + " ha " + std::to_string(localities) +
                          " località: il file è incompleto o di un altro insieme di dati"};
}

} // namespace lumetra
