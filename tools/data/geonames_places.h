#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

// One row of GeoNames' postal codes of Italy, as its download IT.txt gives
// it: a place with its postal code, region, province and position.
struct GeoNamesPlace {
    int line = 0;
    std::string code;     // five digits
    std::string name;     // UTF-8, as GeoNames writes it ("Lido Di Ostia Ponente")
    std::string region;   // admin code1: the region's number ("07")
    std::string province; // admin code2: the province's code ("RM"), which may no longer exist
    double latitude = 0;
    double longitude = 0;
};

// Reads a GeoNames postal-code file: UTF-8 lines of twelve tab-separated
// columns (country code, postal code, place name, admin name1, admin code1,
// admin name2, admin code2, admin name3, admin code3, latitude, longitude,
// accuracy), no header. Each line that is not such a row of Italy is an error
// "<label>:<line>: <what>" appended to errors; the rows are only usable when
// none was added.
std::vector<GeoNamesPlace> readGeoNames(const std::filesystem::path& file, const std::string& label,
                                        std::vector<std::string>& errors);

} // namespace lumetra::data
