#include "locality/locality_files.h"

#include "common/io_error.h"
#include "common/records.h"

namespace lumetra {

LocalityEntry LocalityFiles::readNext() {
    if (active == LocalityMode) {
        const auto record = loc.read();
        return {record, viewField(record, TLocalitaRec::CapField)};
    }
    RecordFile& file = orderings[active];
    const auto entry = file.read();
    const int num =
        readInt16(entry, active == CapMode ? TCapIndiceRec::NumOffset : TPvIndiceRec::NumOffset);
    if (num < 1 || num > loc.recordCount())
        throw IoError::pointsOutside(file.path(), file.position(), IoError::Pointer::Record, num,
                                     loc.path(), loc.recordCount());
    loc.seek(num - 1);
    const auto record = loc.read();
    std::string_view cap = viewField(record, TLocalitaRec::CapField);
    if (cap.empty() && active == CapMode)
        cap = viewField(entry, TCapIndiceRec::CapField);
    return {record, cap};
}

int LocalityFiles::findInRun(int first, int last, std::string_view text) {
    const ShortField field = active == CapMode ? TCapIndiceRec::CapField : TLocalitaRec::LocField;
    return ordering(active).findPrefix(first - 1, last, field, text) + 1;
}

} // namespace lumetra
