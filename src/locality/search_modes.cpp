/*
 * Defines the three search modes, one row each, in ModeId order. The locality mode has no ordering
 * file: localita.loc is its ordering, so its entries have no locality number, and its
 * orderingMissing is null because no ordering file is opened for it. The postal-code mode takes
 * its search field and the code it shows from the locacap.cod entry. The province mode reads its
 * search field from the locality record the entry leads to. Its keyAlone is set, so a key's run
 * decides the result without a scan, and its box takes at most two characters.
 */
#include "locality/search_modes.h"

#include "common/data_files.h"
#include "common/records.h"

namespace lumetra {

// Designated initializers must follow the member order of SearchModeDef; a missed member is
// value-initialized, so a missed pointer is null and a missed flag false.
const std::array<SearchModeDef, kModeCount> SearchModes{{
    {.name = "localita",
     .orderingFile = nullptr,
     .orderingRecordSize = TLocalitaRec::Size,
     .localityNumberOffset = std::nullopt,
     .searchField = TLocalitaRec::LocField,
     .entrySearchField = true,
     .codeFromEntry = false,
     .indexFile = LocalitaLox,
     .keyLength = KeyLen,
     .keyAlone = false,
     .menuItem = "perLocalit1",
     .menuCaption = "per &Località",
     .hint = "Immetti la Località anche parziale da ricercare",
     .caption = "Località",
     .maxLength = 30,
     .thumbPastFirstPage = false,
     .orderingMissing = nullptr,
     .indexMissing = "L'indice delle località (localita.lox) è mancante!\rNon è possibile "
                     "eseguire la ricerca per Località",
     .suggestsNames = true,
     .nothingFound = "Nessuna località comincia con "},
    {.name = "cap",
     .orderingFile = LocacapCod,
     .orderingRecordSize = TCapIndiceRec::Size,
     .localityNumberOffset = TCapIndiceRec::NumOffset,
     .searchField = TCapIndiceRec::CapField,
     .entrySearchField = true,
     .codeFromEntry = true,
     .indexFile = LocacapCox,
     .keyLength = KeyLen,
     .keyAlone = false,
     .menuItem = "perCAP1",
     .menuCaption = "per &C.A.P.",
     .hint = "Immetti il C.A.P. anche parziale da ricercare",
     .caption = "C.A.P.",
     .maxLength = 5,
     .thumbPastFirstPage = true,
     .orderingMissing = "L'indice delle località per C.A.P. (locacap.cod) è mancante!\rNon è "
                        "possibile eseguire la ricerca per C.A.P.",
     .indexMissing = "L'indice delle località per C.A.P. (locacap.cox) è mancante!\rNon è "
                     "possibile eseguire la ricerca per C.A.P.",
     .suggestsNames = false,
     .nothingFound = "Nessun C.A.P. comincia con "},
    {.name = "pv",
     .orderingFile = LocapvCod,
     .orderingRecordSize = TPvIndiceRec::Size,
     .localityNumberOffset = TPvIndiceRec::NumOffset,
     .searchField = TLocalitaRec::PvField,
     .entrySearchField = false,
     .codeFromEntry = false,
     .indexFile = LocapvCox,
     .keyLength = ProvinceKeyLen,
     .keyAlone = true,
     .menuItem = "perProvincia1",
     .menuCaption = "per &Provincia",
     .hint = "Immetti la Provincia (PV) da ricercare",
     .caption = "Provincia",
     .maxLength = 2,
     .thumbPastFirstPage = true,
     .orderingMissing = "L'indice delle località per Provincia (locapv.cod) è mancante!\rNon è "
                        "possibile eseguire la ricerca per Provincia.",
     .indexMissing = "L'indice delle località per Provincia (locapv.cox) è mancante!\rNon è "
                     "possibile eseguire la ricerca per Provincia",
     .suggestsNames = false,
     .nothingFound = "Nessuna provincia (PV) comincia con "},
}};

} // namespace lumetra
