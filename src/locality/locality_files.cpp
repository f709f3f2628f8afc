#include "locality/locality_files.h"

#include "common/io_error.h"
#include "common/short_string.h"

namespace lumetra {

TLocalitaRec LocalityFiles::readNext() {
    switch (active) {
    case CapMode: {
        const auto entry = TCapIndiceRec::decode(orderings[CapMode].read());
        TLocalitaRec rec = readLocality(entry.Num);
        if (rec.Cap.empty())
            rec.Cap = entry.Cap;
        return rec;
    }
    case ProvinceMode:
        return readLocality(TPvIndiceRec::decode(orderings[ProvinceMode].read()).Num);
    case LocalityMode:
        break;
    }
    return TLocalitaRec::decode(loc.read());
}

TLocalitaRec LocalityFiles::readLocality(int num) {
    if (num < 1 || num > loc.recordCount())
        throw IoError(ordering(active).path(),
                      "il record " + std::to_string(ordering(active).position() - 1) +
                          " rimanda al record " + std::to_string(num) + ", fuori da " + loc.path() +
                          " (" + std::to_string(loc.recordCount()) + " record)");
    loc.seek(num - 1);
    return TLocalitaRec::decode(loc.read());
}

std::string_view LocalityFiles::searchFieldAt(int n) {
    RecordFile& file = ordering(active);
    file.seek(n - 1);
    ShortField field = active == CapMode ? TCapIndiceRec::CapField : TLocalitaRec::LocField;
    return viewShortString(file.read(), field.offset, field.capacity);
}

} // namespace lumetra
