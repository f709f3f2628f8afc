#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetra {

// The note that `lumetra-data build --frazioni` leaves beside the locality
// files when they hold places from GeoNames: it names the source, its
// licence and its credit for whoever reads the folder, and the fingerprint
// of the localita.loc it was written with, so that a localita.loc put there
// by other means (a package upgrade puts its own back) is not taken for one
// that holds them. A plain build removes it with the places.
inline constexpr const char* GeoNamesNoteFile = "frazioni.txt";

// The text of the note for a localita.loc of these bytes, which holds
// `places` localities from GeoNames read from `sourceName`.
std::string geoNamesNote(std::string_view localitaLoc, std::size_t places,
                         std::string_view sourceName);

// Whether the locality files of folder hold places from GeoNames: its note
// is there and fingerprints the localita.loc beside it. Any file that cannot
// be read gives false.
bool holdsGeoNamesPlaces(const std::string& folder);

} // namespace lumetra
