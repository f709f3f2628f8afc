#include "locality/locality_files.h"

#include "common/io_error.h"
#include "common/records.h"

namespace lumetra {
namespace {

// The locality record that the entry just read from a postal-code or province
// ordering leads to. An entry that leads outside localita.loc is an IoError
// naming the ordering file and the entry.
std::span<const std::uint8_t> readLocalityOf(ModeId mode, const RecordFile& ordering,
                                             std::span<const std::uint8_t> entry, RecordFile& loc) {
    const int num =
        readInt16(entry, mode == CapMode ? TCapIndiceRec::NumOffset : TPvIndiceRec::NumOffset);
    if (num < 1 || num > loc.recordCount())
        throw IoError::pointsOutside(ordering.path(), ordering.position(), IoError::Pointer::Record,
                                     num, loc.path(), loc.recordCount());
    loc.seek(num - 1);
    return loc.read();
}

} // namespace

bool LocalityFiles::changed() const {
    return loc.changed() || (active != LocalityMode && orderings[active].changed()) ||
           indexes[active].changed();
}

void LocalityFiles::close() {
    loc.close();
    for (auto* files : {&orderings, &indexes})
        for (RecordFile& file : *files)
            file.close();
}

LocalityEntry LocalityFiles::readNext() {
    if (active == LocalityMode) {
        const auto record = loc.read();
        return {record, viewField(record, TLocalitaRec::CapField)};
    }
    RecordFile& file = orderings[active];
    const auto entry = file.read();
    const auto record = readLocalityOf(active, file, entry, loc);
    std::string_view cap = viewField(record, TLocalitaRec::CapField);
    if (cap.empty() && active == CapMode)
        cap = viewField(entry, TCapIndiceRec::CapField);
    return {record, cap};
}

int LocalityFiles::findInRun(int first, int last, std::string_view text) {
    const ShortField field = active == CapMode ? TCapIndiceRec::CapField : TLocalitaRec::LocField;
    return ordering(active).findPrefix(first - 1, last, field, text) + 1;
}

std::string_view lastSearchField(ModeId mode, RecordFile& ordering, RecordFile& loc) {
    ordering.seek(ordering.recordCount() - 1);
    const auto entry = ordering.read();
    switch (mode) {
    case LocalityMode:
        return viewField(entry, TLocalitaRec::LocField);
    case CapMode:
        return viewField(entry, TCapIndiceRec::CapField);
    case ProvinceMode:
        return viewField(readLocalityOf(mode, ordering, entry, loc), TLocalitaRec::PvField);
    }
    return {};
}

} // namespace lumetra
