#include "data/builder.h"

#include "data/data_files.h"
#include "data/layout.h"
#include "data/sources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

// A fresh folder beside the output, removed with everything left in it when
// the build ends, whichever way.
class TempFolder {
public:
    explicit TempFolder(const fs::path& output) {
        std::string pattern =
            (output.parent_path() / ("." + output.filename().string() + ".build-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder beside it: " +
                                     std::string(std::strerror(errno)));
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

template <class Rec> void writeRecords(const fs::path& file, const std::vector<Rec>& records) {
    std::vector<std::uint8_t> bytes(records.size() * Rec::Size);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].encode(std::span(bytes).subspan(i * Rec::Size, Rec::Size));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// The files of a build, as paths relative to the output folder.
struct Written {
    std::vector<fs::path> files;
    std::vector<fs::path> obsolete; // civic files of rebuilt cities that now have none
};

Written writeAll(const fs::path& dir, const LocalityFiles& loc,
                 const std::vector<CityFiles>& cities) {
    Written written;
    auto put = [&](const fs::path& name, const auto& records) {
        writeRecords(dir / name, records);
        written.files.push_back(name);
    };
    put(LocalitaLoc, loc.localities);
    put(LocalitaLox, loc.localityIndex);
    put(LocacapCod, loc.capEntries);
    put(LocacapCox, loc.capIndex);
    put(LocapvCod, loc.pvEntries);
    put(LocapvCox, loc.pvIndex);
    put(CapPv, loc.provinces);
    if (!cities.empty())
        fs::create_directory(dir / "zone");
    for (const auto& city : cities) {
        fs::path stem = fs::path("zone") / city.base;
        put(stem.string() + ".loc", city.streets);
        put(stem.string() + ".lox", city.index);
        if (city.civici.empty())
            written.obsolete.emplace_back(stem.string() + ".civ");
        else
            put(stem.string() + ".civ", city.civici);
    }
    return written;
}

void moveIntoPlace(const fs::path& temp, const fs::path& output, const Written& written) {
    if (!fs::exists(output)) {
        std::error_code ec;
        fs::rename(temp, output, ec);
        if (!ec)
            return;
        // Someone created the folder meanwhile: fall back to file by file.
        if (!fs::is_directory(output))
            throw fs::filesystem_error("cannot move the built files into place", temp, output, ec);
    }
    for (const auto& file : written.files) {
        fs::create_directories((output / file).parent_path());
        fs::rename(temp / file, output / file);
    }
    for (const auto& file : written.obsolete)
        fs::remove(output / file);
}

std::string summary(const LocalityFiles& loc, const std::vector<CityFiles>& cities,
                    const fs::path& output) {
    return std::to_string(loc.localities.size()) + " localities, " +
           std::to_string(loc.capEntries.size()) + " postal-code entries, " +
           std::to_string(loc.pvEntries.size()) + " province entries, " +
           std::to_string(loc.provinces.size()) + " provinces, " + std::to_string(cities.size()) +
           " cities built into " + output.string();
}

} // namespace

BuildResult build(const fs::path& source, const fs::path& output) {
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
        TempFolder temp(folder);
        Written written = writeAll(temp.path(), loc, cities);
        moveIntoPlace(temp.path(), folder, written);
    } catch (const std::exception& e) {
        result.errors.push_back(folder.string() + ": " + e.what());
        return result;
    }
    result.ok = true;
    result.summary = summary(loc, cities, folder);
    return result;
}

} // namespace lumetra::data
