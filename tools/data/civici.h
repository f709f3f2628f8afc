#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

struct CiviciResult {
    bool ok = false;
    std::vector<std::string> errors; // what stopped it; nothing was written
    std::vector<std::string> notes;  // the rows left out, by reason
    std::string summary;             // what was written, when ok
};

// Turns the civic-number file of a city (Torino or Bologna, named as the
// street window names it or by its files' base name, in any case) into the
// source of its street directory, source/zone/<base>.csv, which
// `lumetra-data build --zone` then builds: one row per street and postal
// code, the street's kind (its first word) as its urban designation, the
// civic numbers of that code as ranges by parity (civic_ranges.h). Rows
// without a street or a code, with a code that is not the city's (one of
// its codes begins with the three digits of its generic code, which is not
// one), or with a street whose name does not fit its field are left out
// and reported. The file is replaced as a whole (written beside it, then
// renamed) and only when there is a directory to write: more than 7 rows
// and at most 32,767.
CiviciResult writeStreetSource(const std::string& city, const std::filesystem::path& file,
                               const std::filesystem::path& source);

} // namespace lumetra::data
