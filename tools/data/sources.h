#pragma once

#include "common/records.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

// A locality as its source row gives it, texts already in Windows-1252.
struct Locality {
    TLocalitaRec rec;
    std::vector<std::string> caps; // every postal code postal-code mode finds it under
    // Another name of a locality listed under its own name (its Alias column):
    // found by name only, in no postal-code or province run.
    bool alias = false;
};

// A street of a city's source; Civ is assigned when the civic texts are laid out.
struct Street {
    TViaRec rec;
    std::string civici; // its civic-numbers text, empty when none
};

struct City {
    std::string base; // the base name of its files in the zone folder
    std::vector<Street> streets;
};

struct Sources {
    std::vector<Locality> localities;     // in source order
    std::vector<TProvinciaRec> provinces; // in source order
    std::vector<City> cities;             // in the order of the city table
};

// Reads localita.csv, province.csv and every zone/<base>.csv of a source
// folder and checks every field and the row counts. Each problem is appended
// to errors as "<file>:<line>: <field>: <what>"; the result is only usable
// when none was added.
Sources readSources(const std::filesystem::path& source, std::vector<std::string>& errors);

// The same for the cities alone: every zone/<base>.csv of a source folder.
Sources readStreetSources(const std::filesystem::path& source, std::vector<std::string>& errors);

} // namespace lumetra::data
