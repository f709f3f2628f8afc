#pragma once

#include "common/short_string.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumetra {

class RecordFile;

// What a search that found nothing probably meant: the entries of a record
// file whose name field (Windows-1252 capitals, as the search box writes
// them) is closest to the typed text, best first:
// 1. a name that begins with the typed text but for one letter or apostrophe
//    more, less or other ("CITTA DI CASTELLO" for CITTA' DI CASTELLO);
// 2. a name in which each typed word begins a word, in the typed order
//    ("REGGIO EMILIA" for REGGIO NELL'EMILIA, "S. GIOVANNI" for SAN
//    GIOVANNI ...);
// 3. the same in another order.
// Within each kind, shorter names come first, then the file's order. Words are
// separated by spaces, apostrophes, dots, hyphens and slashes. At most `limit`
// record numbers (0-based), read where the records lie in the file's pages.
std::vector<int> suggestRecords(RecordFile& file, ShortField name, std::string_view typed,
                                std::size_t limit);

// How close name is to typed: 0 to 2 for the kinds above, -1 when it is none
// of them or begins with typed as it is.
int suggestionKind(std::string_view name, std::string_view typed);

} // namespace lumetra
