#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra::data {

class FileSteps;

// What a build writes: every data file, or the street files alone.
enum class BuildScope {
    Everything,
    // Only OUTPUT/zone, from SOURCE/zone/<base>.csv: the locality files and
    // their sources are left alone. OUTPUT/zone, or the folder it links to,
    // is wholly old or wholly new as OUTPUT is in a whole build.
    Streets,
};

struct BuildResult {
    bool ok = false;
    std::vector<std::string> errors; // "<file>:<line>: <field>: <what>", one per problem
    std::vector<std::string> notes;  // what went wrong after OUTPUT was switched, when ok
    std::string summary;             // what was built, when ok
};

// Builds the record files from the CSV files of `source` (localita.csv,
// province.csv, zone/<base>.csv) into `output`, which afterwards is wholly
// the old folder or wholly the new one (see OutputSwitch). Every source field
// is checked first; on any error `output` stays as it was. The new folder
// holds the seven locality files and the files of each city of the sources;
// everything else of the old folder is kept, the files of cities without a
// source among them. `ok` is true only once the new folder is in place.
// With `frazioni`, GeoNames' postal-code file, a whole build adds its places
// to the localities (see frazioni.h) and leaves its note (GeoNamesNoteFile)
// beside them; without it, a whole build leaves no note.
BuildResult build(const std::filesystem::path& source, const std::filesystem::path& output,
                  BuildScope scope = BuildScope::Everything,
                  const std::filesystem::path& frazioni = {});

// The same, through the given filesystem steps.
BuildResult build(const std::filesystem::path& source, const std::filesystem::path& output,
                  FileSteps& steps, BuildScope scope = BuildScope::Everything,
                  const std::filesystem::path& frazioni = {});

} // namespace lumetra::data
