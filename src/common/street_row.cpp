/*
 * Reads one street and, when asked, the civic-numbers text its 1-based Civ names. The row's texts
 * are views into both files' read buffers.
 */
#include "common/street_row.h"

#include "common/io_error.h"
#include "common/records.h"

namespace lumetra {

StreetRow ReadStreetRow(RecordFile& streets, RecordFile& civici, bool hasCivici) {
    auto via = streets.read();
    StreetRow row{viewField(via, TViaRec::ViaField), viewField(via, TViaRec::DenomField),
                  viewField(via, TViaRec::PvField),  viewField(via, TViaRec::CapField),
                  viewField(via, TViaRec::UffField), {}};
    const int civ = readInt16(via, TViaRec::CivOffset);
    // A Civ of 0 or below means the street has no civic text, and Civ stays empty.
    if (hasCivici && civ > 0) {
        // Civ is 1-based, so a Civ equal to the count is the last record. Anything higher throws
        // here, naming the street.
        if (civ > civici.recordCount())
            throw IoError::pointsOutside(streets.path(), streets.position(),
                                         IoError::Pointer::Record, civ, civici.path(),
                                         civici.recordCount());
        civici.seek(civ - 1);
        row.Civ = viewField(civici.read(), TCivicoRec::TestoField);
    }
    return row;
}

} // namespace lumetra
