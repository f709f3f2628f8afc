#include "data/builder.h"

#include "common/data_files.h"
#include "common/file_error.h"
#include "common/geonames_note.h"
#include "data/data_counts.h"
#include "data/file_steps.h"
#include "data/frazioni.h"
#include "data/layout.h"
#include "data/output_switch.h"
#include "data/sources.h"

#include <stdexcept>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

template <class Rec> std::vector<std::uint8_t> encodeRecords(const std::vector<Rec>& records) {
    std::vector<std::uint8_t> bytes(records.size() * Rec::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Rec::Size, Rec::Size));
    return bytes;
}

template <class Rec>
void writeRecords(FileSteps& steps, const fs::path& file, const std::vector<Rec>& records) {
    steps.writeFile(file, encodeRecords(records));
}

// The places from GeoNames that a whole build adds: the file's name and how
// many; none without --frazioni.
struct AddedPlaces {
    std::string source;
    std::size_t count = 0;
};

// Writes the files of each city into dir / zone and gives the paths that the
// build owns, relative to dir: the files written and the civic files of
// cities that now have none.
std::set<fs::path> writeCities(FileSteps& steps, const fs::path& dir, const fs::path& zone,
                               const std::vector<CityFiles>& cities) {
    std::set<fs::path> built;
    if (!cities.empty() && !zone.empty())
        steps.makeFolder(dir / zone);
    for (const auto& city : cities) {
        const std::string stem = (zone / city.base).string();
        writeRecords(steps, dir / (stem + StreetsEnding), city.streets);
        writeRecords(steps, dir / (stem + StreetIndexEnding), city.index);
        if (!city.civici.empty())
            writeRecords(steps, dir / (stem + CivicNumbersEnding), city.civici);
        for (const char* ending : CityFileEndings)
            built.insert(stem + ending);
    }
    return built;
}

// Writes the data files into dir and gives every path that the build owns,
// relative to dir.
std::set<fs::path> writeAll(FileSteps& steps, const fs::path& dir, const LocalityFiles& loc,
                            const std::vector<CityFiles>& cities, const AddedPlaces& places) {
    std::set<fs::path> built;
    // The note is the build's whether written or not: one of an earlier
    // build with places goes when this one has none.
    built.insert(GeoNamesNoteFile);
    if (places.count > 0) {
        const auto bytes = encodeRecords(loc.localities);
        const std::string note = geoNamesNote(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            places.count, places.source);
        steps.writeFile(dir / GeoNamesNoteFile,
                        std::vector<std::uint8_t>(note.begin(), note.end()));
    }
    auto put = [&](const fs::path& name, const auto& records) {
        writeRecords(steps, dir / name, records);
        built.insert(name);
    };
    put(LocalitaLoc, loc.localities);
    put(LocalitaLox, loc.localityIndex);
    put(LocacapCod, loc.capEntries);
    put(LocacapCox, loc.capIndex);
    put(LocapvCod, loc.pvEntries);
    put(LocapvCox, loc.pvIndex);
    put(CapPv, loc.provinces);
    built.merge(writeCities(steps, dir, ZoneFolder, cities));
    return built;
}

std::string summary(const LocalityFiles& loc, const std::vector<CityFiles>& cities,
                    const fs::path& output) {
    return "File dei dati costruiti in " + output.string() + ": " +
           describeCounts({loc.localities.size(), loc.capEntries.size(), loc.pvEntries.size(),
                           loc.provinces.size(), cities.size()});
}

// The folder the build replaces, as named: OUTPUT however written (with a
// trailing slash or not), or its zone folder.
fs::path namedFolder(const fs::path& output, BuildScope scope) {
    fs::path folder = fs::absolute(output).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    return scope == BuildScope::Streets ? folder / ZoneFolder : folder;
}

// A link to a folder stays a link: the folder it names is rebuilt. A link
// to a folder that is missing names it all the same: a build switched by two
// renames and stopped between them left it missing, and the build puts it
// back (OutputSwitch) before it goes on.
fs::path followLink(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(folder, ec)))
        return folder;
    fs::path target = fs::canonical(folder, ec);
    if (!ec)
        return target;
    if (ec == std::errc::no_such_file_or_directory) {
        std::error_code unread, unresolved;
        fs::path named = fs::read_symlink(folder, unread);
        if (!unread && named.has_filename()) {
            if (named.is_relative())
                named = folder.parent_path() / named;
            const fs::path parent = fs::canonical(named.parent_path(), unresolved);
            if (!unresolved)
                return followLink(parent / named.filename());
        }
    }
    throw FileError("seguire il collegamento", folder, ec.value());
}

} // namespace

BuildResult build(const fs::path& source, const fs::path& output, BuildScope scope,
                  const fs::path& frazioni) {
    FileSteps steps;
    return build(source, output, steps, scope, frazioni);
}

BuildResult build(const fs::path& source, const fs::path& output, FileSteps& steps,
                  BuildScope scope, const fs::path& frazioni) {
    BuildResult result;
    const bool everything = scope == BuildScope::Everything;
    Sources sources =
        everything ? readSources(source, result.errors) : readStreetSources(source, result.errors);
    if (!everything && result.errors.empty() && sources.cities.empty())
        result.errors.push_back("zone: nessuno stradario <città>.csv in " +
                                (source / "zone").string());
    AddedPlaces places{frazioni.filename().string()};
    std::vector<std::string> placesReport;
    if (everything && !frazioni.empty() && result.errors.empty()) {
        const auto report = addFrazioni(frazioni, places.source, sources, result.errors);
        places.count = report.frazioni;
        placesReport = describeFrazioni(report);
    }
    if (!result.errors.empty())
        return result;

    LocalityFiles loc;
    if (everything)
        loc = layOutLocalities(sources.localities, sources.provinces);
    std::vector<CityFiles> cities;
    for (const auto& city : sources.cities)
        cities.push_back(layOutCity(city));

    fs::path folder = namedFolder(output, scope);
    try {
        folder = followLink(folder);
        // A zone folder that is a link (the installed program's, to a folder
        // outside /usr) is not a whole build's to replace: its cities are
        // built through it with --zone.
        std::error_code ec;
        if (everything && !cities.empty() &&
            fs::is_symlink(fs::symlink_status(folder / ZoneFolder, ec)))
            throw std::runtime_error("zone è un collegamento a una cartella: gli stradari vi si "
                                     "costruiscono con lumetra-data build --zone");
        OutputSwitch replacement(folder, steps,
                                 everything ? OutputSwitch::Holds::DataFiles
                                            : OutputSwitch::Holds::Streets);
        replacement.complete(everything ? writeAll(steps, replacement.staged(), loc, cities, places)
                                        : writeCities(steps, replacement.staged(), {}, cities));
        for (const auto& note : replacement.switchIn())
            result.notes.push_back(folder.string() + ": " + note);
    } catch (const std::exception& e) {
        result.errors.push_back(folder.string() + ": " + e.what());
        return result;
    }
    result.ok = true;
    result.summary = everything ? summary(loc, cities, folder)
                                : "File delle vie costruiti in " + folder.string() + ": " +
                                      counted(cities.size(), "città", "città");
    for (const auto& line : placesReport)
        result.summary += "\n" + line;
    return result;
}

} // namespace lumetra::data
