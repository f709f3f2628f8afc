/*
 * Reads a built data folder's record files whole and turns them into Orderings for the baselines,
 * with one entry per record of the mode's file, in that file's order. Index files hold 1-based
 * numbers of locality records, which are resolved against localita.loc.
 */
#include "orderings.h"

#include "common/record_file.h"
#include "common/records.h"
#include "common/zone_cities.h"

#include <stdexcept>

namespace lumetra::bench {
namespace {

RecordFile openRecords(const std::string& path, int size) {
    RecordFile file;
    if (!file.open(path, size))
        throw std::runtime_error("cannot open " + path);
    return file;
}

// Reads records of Rec::Size bytes until end of file, decoding each one; a file that cannot be
// opened throws.
template <class Rec> std::vector<Rec> readAll(const std::string& path) {
    RecordFile file = openRecords(path, Rec::Size);
    std::vector<Rec> records;
    while (!file.eof())
        records.push_back(Rec::decode(file.read()));
    return records;
}

Entry localityEntry(std::string key, const TLocalitaRec& r) {
    return {std::move(key), {r.Loc, r.Pv, r.Cap, r.Rec, r.Bil, r.Note}};
}

} // namespace

Ordering localityOrdering(const std::filesystem::path& dir, const std::string& mode) {
    const auto localities = readAll<TLocalitaRec>((dir / "localita.loc").string());
    // Index numbers are 1-based; at() throws for 0 or for a number past the last record.
    auto at = [&](int num) { return localities.at(static_cast<std::size_t>(num - 1)); };
    Ordering ordering{3, 3, {}};
    if (mode == "localita") {
        for (const auto& r : localities)
            ordering.entries.push_back(localityEntry(r.Loc, r));
    } else if (mode == "cap") {
        for (const auto& e : readAll<TCapIndiceRec>((dir / "locacap.cod").string()))
            ordering.entries.push_back(localityEntry(e.Cap, at(e.Num)));
    } else {
        for (const auto& e : readAll<TPvIndiceRec>((dir / "locapv.cod").string()))
            ordering.entries.push_back(localityEntry(at(e.Num).Pv, at(e.Num)));
    }
    return ordering;
}

Ordering streetOrdering(const std::filesystem::path& dir, const std::string& base) {
    const StreetPaths paths = streetPaths(dir.string(), base);
    const auto civici = readAll<TCivicoRec>(paths.civici);
    Ordering ordering{2, 4, {}};
    for (const auto& s : readAll<TViaRec>(paths.streets)) {
        // Civ is a 1-based number into the civic file; 0 or below gives an empty civic text.
        std::string civ = s.Civ > 0 ? civici.at(static_cast<std::size_t>(s.Civ - 1)).Testo : "";
        ordering.entries.push_back({s.Via, {s.Via, s.Denom, s.Pv, s.Cap, s.Uff, std::move(civ)}});
    }
    return ordering;
}

} // namespace lumetra::bench
