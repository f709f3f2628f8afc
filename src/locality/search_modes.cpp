#include "locality/search_modes.h"

#include "common/records.h"

namespace lumetra {

const std::array<SearchModeDef, 3> SearchModes{{
    {"localita", nullptr, TLocalitaRec::Size, "localita.lox", 3,
     "Immetti la Località anche parziale da ricercare", "Località", 30, false, nullptr,
     "L'indice delle località (localita.lox) è mancante!\rNon è possibile eseguire la ricerca "
     "per Località"},
    {"cap", "locacap.cod", TCapIndiceRec::Size, "locacap.cox", 3,
     "Immetti il C.A.P. anche parziale da ricercare", "C.A.P.", 5, true,
     "L'indice delle località per C.A.P. (locacap.cod) è mancante!\rNon è possibile eseguire la "
     "ricerca per C.A.P.",
     "L'indice delle località per C.A.P. (locacap.cox) è mancante!\rNon è possibile eseguire la "
     "ricerca per C.A.P."},
    {"pv", "locapv.cod", TPvIndiceRec::Size, "locapv.cox", 2,
     "Immetti la Provincia (PV) da ricercare", "Provincia", 2, true,
     "L'indice delle località per Provincia (locapv.cod) è mancante!\rNon è possibile eseguire "
     "la ricerca per Provincia.",
     "L'indice delle località per Provincia (locapv.cox) è mancante!\rNon è possibile eseguire "
     "la ricerca per Provincia"},
}};

} // namespace lumetra
