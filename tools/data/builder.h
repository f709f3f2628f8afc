#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

struct BuildResult {
    bool ok = false;
    std::vector<std::string> errors; // "<file>:<line>: <field>: <what>", one per problem
    std::string summary;             // what was built, when ok
};

// Builds the record files from the CSV files of `source` (localita.csv,
// province.csv, zone/<base>.csv) into `output`. Every source field is checked
// first; on any error nothing is written and `output` stays as it was. The
// files are written into a temporary folder beside `output` and then moved
// into place: the folder itself when `output` does not exist, otherwise file
// by file (the zone files into output/zone), leaving other files alone.
BuildResult build(const std::filesystem::path& source, const std::filesystem::path& output);

} // namespace lumetra::data
