#include "data/builder.h"

#include "data/data_counts.h"
#include "data/data_files.h"
#include "data/file_error.h"
#include "data/file_steps.h"
#include "data/layout.h"
#include "data/output_switch.h"
#include "data/sources.h"

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

template <class Rec>
void writeRecords(FileSteps& steps, const fs::path& file, const std::vector<Rec>& records) {
    std::vector<std::uint8_t> bytes(records.size() * Rec::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Rec::Size, Rec::Size));
    steps.writeFile(file, bytes);
}

// Writes the data files into dir and gives every path that the build owns,
// relative to dir: the files written and the civic files of cities that now
// have none.
std::set<fs::path> writeAll(FileSteps& steps, const fs::path& dir, const LocalityFiles& loc,
                            const std::vector<CityFiles>& cities) {
    std::set<fs::path> built;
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
    if (!cities.empty())
        steps.makeFolder(dir / "zone");
    for (const auto& city : cities) {
        fs::path stem = fs::path("zone") / city.base;
        put(stem.string() + ".loc", city.streets);
        put(stem.string() + ".lox", city.index);
        if (city.civici.empty())
            built.insert(stem.string() + ".civ");
        else
            put(stem.string() + ".civ", city.civici);
    }
    return built;
}

std::string summary(const LocalityFiles& loc, const std::vector<CityFiles>& cities,
                    const fs::path& output) {
    return "File dei dati costruiti in " + output.string() + ": " +
           describeCounts({loc.localities.size(), loc.capEntries.size(), loc.pvEntries.size(),
                           loc.provinces.size(), cities.size()});
}

} // namespace

BuildResult build(const fs::path& source, const fs::path& output) {
    FileSteps steps;
    return build(source, output, steps);
}

BuildResult build(const fs::path& source, const fs::path& output, FileSteps& steps) {
    BuildResult result;
    Sources sources = readSources(source, result.errors);
    if (!result.errors.empty())
        return result;

    LocalityFiles loc = layOutLocalities(sources.localities, sources.provinces);
    std::vector<CityFiles> cities;
    for (const auto& city : sources.cities)
        cities.push_back(layOutCity(city));

    fs::path folder = fs::absolute(output).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    try {
        // A link to the folder stays a link: the folder it names is rebuilt.
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(folder, ec))) {
            folder = fs::canonical(folder, ec);
            if (ec)
                throw FileError("seguire il collegamento", output, ec.value());
        }
        OutputSwitch replacement(folder, steps);
        replacement.complete(writeAll(steps, replacement.staged(), loc, cities));
        for (const auto& note : replacement.switchIn())
            result.notes.push_back(folder.string() + ": " + note);
    } catch (const std::exception& e) {
        result.errors.push_back(folder.string() + ": " + e.what());
        return result;
    }
    result.ok = true;
    result.summary = summary(loc, cities, folder);
    return result;
}

} // namespace lumetra::data
