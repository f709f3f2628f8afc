#include "common/street_row.h"

#include "common/records.h"

namespace lumetra {

StreetRow ReadStreetRow(RecordFile& streets, RecordFile& civici, bool hasCivici) {
    auto via = TViaRec::decode(streets.read());
    StreetRow row{std::move(via.Via), std::move(via.Denom), std::move(via.Pv),
                  std::move(via.Cap), std::move(via.Uff),   {}};
    if (hasCivici && via.Civ > 0) {
        civici.seek(via.Civ - 1);
        row.Civ = TCivicoRec::decode(civici.read()).Testo;
    }
    return row;
}

} // namespace lumetra
