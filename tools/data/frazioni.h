#pragma once

#include "common/records.h"
#include "data/geonames_places.h"
#include "data/sources.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

// What the placing of GeoNames' places made of the rows of its file, each
// row counted once under the first rule that took it.
struct FrazioniReport {
    std::size_t rows = 0;
    // Dropped: the place is a comune of its province (by its name, its
    // second-language or former name) and adds nothing to it.
    std::size_t comuni = 0;
    // Dropped: the code is the generic code of a comune with several codes.
    std::size_t genericCodes = 0;
    // Dropped: the code is one that a comune of the province had before it
    // was given another, and that no comune has now.
    std::size_t formerCodes = 0;
    // Dropped: the name cannot be stored: in Windows-1252, within 39
    // characters, printable, every letter with a capital.
    std::size_t unwritableNames = 0;
    // Dropped: the comune's name does not fit the second line (33 characters).
    std::size_t longComuneNames = 0;
    // Dropped: no comune of the province to place it in.
    std::size_t withoutComune = 0;
    // Kept: rows merged into a place of the same name and comune before them.
    std::size_t merged = 0;
    // Kept: the places added, and how their comuni were found.
    std::size_t frazioni = 0;
    std::size_t codes = 0;            // their postal-code entries
    std::size_t placedByCode = 0;     // rows whose comune has their code
    std::size_t placedByNearness = 0; // rows whose code no comune has: the nearest comune
    std::size_t movedProvince = 0;    // rows placed in a province other than GeoNames' own
};

struct Frazioni {
    std::vector<Locality> localities; // in the order of their first rows
    FrazioniReport report;
};

// Turns GeoNames' places into localities of their own beside the comuni of
// `localities` (the comuni list, which stays the authority on a comune's
// codes), as the frazioni of the comune each belongs to:
//
// - A place whose name (compared without accents, punctuation and the
//   articles and prepositions of Italian, "Reggio Calabria" for "Reggio di
//   Calabria"; for "Wengen/La Val" its first part) is that of a locality of
//   its province is that comune and adds nothing; GeoNames' postal code for
//   it, when the comune does not have it, is the comune's former code.
// - A place's province is GeoNames' when it still exists; the provinces
//   made since, which GeoNames does not know, are looked at too for the
//   places of their region (a place of Sassari may be of Gallura now), and a
//   place of a province that no longer exists (SU) is looked for in all the
//   provinces of its region. The place takes the province of its comune.
// - A code that is the generic code of a comune with several codes (xx100,
//   or the generic code of a city of the street directories, 30170) is
//   dropped, and so is a comune's former code that no comune has now.
// - The comune is the nearest comune whose codes include the place's code,
//   else the nearest comune of the province; nearness by the coordinates
//   GeoNames gives the comune's own rows (their mean), since the comuni list
//   has none. A comune without such rows is never the nearest; among comuni
//   that all have the code and none has coordinates, the first is taken.
// - Places of the same name (as compared above) and comune are one, with
//   every code of theirs.
//
// Each place becomes a locality named as GeoNames names it, in the postal
// form; its province and comune (as the second line, Bil) are the comune's;
// its note says whose frazione it is, with its codes when it has several.
Frazioni placeFrazioni(const std::vector<GeoNamesPlace>& places,
                       const std::vector<Locality>& localities,
                       const std::vector<TProvinciaRec>& provinces);

// The note of a frazione of comune (Windows-1252) with these codes: "FRAZIONE
// DI STRONGOLI", shortened to fit the note's field; with several codes, the
// codes as the comuni's notes give them ("FRAZIONE CAP DA 30171 A 30175").
std::string frazioneNote(const std::string& comune, const std::vector<std::string>& codes);

// Reads GeoNames' postal-code file (label: how messages name it) and adds
// its places to the localities of sources, read and checked before. Each
// problem is appended to errors, as readSources does; the localities and
// their postal-code entries must stay within the record limit, else nothing
// is added and an error says so. Gives the report.
FrazioniReport addFrazioni(const std::filesystem::path& file, const std::string& label,
                           Sources& sources, std::vector<std::string>& errors);

// The report in Italian, one line per rule that took any row.
std::vector<std::string> describeFrazioni(const FrazioniReport& report);

} // namespace lumetra::data
