/*
 * Turns the built localities and a city's streets into the records the data files hold. Entries
 * are sorted by their search field, and prefixIndex then records where each run of equal key
 * prefixes starts, as a 1-based record number. layOutLocalities numbers localities by their sorted
 * position and writes those numbers into the postal-code and province entries, so both orderings
 * point back into the sorted locality list.
 */
#include "data/layout.h"

#include "common/data_files.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace lumetra::data {

// Expects fields already sorted, so equal prefixes are adjacent: ["RIVA", "ROMA", "ROMANO"] with
// keyLen 3 gives ("RIV", 1) and ("ROM", 2). An empty list gives an empty index.
std::vector<TChiaveRec> prefixIndex(const std::vector<std::string>& fields, std::size_t keyLen) {
    std::vector<TChiaveRec> index;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto key = fields[i].substr(0, keyLen);
        if (index.empty() || index.back().Chiave != key)
            index.push_back({key, static_cast<std::int16_t>(i + 1)});
    }
    return index;
}

LocalityFiles layOutLocalities(const std::vector<Locality>& localities,
                               std::vector<TProvinciaRec> provinces) {
    // Pointers are sorted rather than records, so the order is fixed before any record is copied
    // and each locality's number is its sorted position plus one.
    std::vector<const Locality*> sorted;
    sorted.reserve(localities.size());
    for (const auto& locality : localities)
        sorted.push_back(&locality);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Locality* a, const Locality* b) { return a->rec.Loc < b->rec.Loc; });

    LocalityFiles files;
    files.provinces = std::move(provinces);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto& locality = *sorted[i];
        auto num = static_cast<std::int16_t>(i + 1);
        files.localities.push_back(locality.rec);
        names.push_back(locality.rec.Loc);
        for (const auto& cap : locality.caps)
            files.capEntries.push_back({cap, num});
        if (!locality.rec.Pv.empty() && !locality.alias)
            files.pvEntries.push_back({locality.rec.Pv, {num}});
    }
    // Ties on Cap are broken by locality number, so the entries of one code follow the sorted
    // locality names.
    std::sort(files.capEntries.begin(), files.capEntries.end(), [](const auto& a, const auto& b) {
        return std::tie(a.Cap, a.Num) < std::tie(b.Cap, b.Num);
    });
    std::sort(files.pvEntries.begin(), files.pvEntries.end(), [](const auto& a, const auto& b) {
        return std::tie(a.pv, a.rec.Num) < std::tie(b.pv, b.rec.Num);
    });

    // The keys are taken from the entries after sorting, so each index run matches the order the
    // file is written in.
    std::vector<std::string> caps;
    for (const auto& entry : files.capEntries)
        caps.push_back(entry.Cap);
    std::vector<std::string> pvs;
    for (const auto& entry : files.pvEntries)
        pvs.push_back(entry.pv);
    files.localityIndex = prefixIndex(names, KeyLen);
    files.capIndex = prefixIndex(caps, KeyLen);
    files.pvIndex = prefixIndex(pvs, ProvinceKeyLen);
    return files;
}

CityFiles layOutCity(const City& city) {
    std::vector<Street> streets = city.streets;
    std::stable_sort(streets.begin(), streets.end(),
                     [](const Street& a, const Street& b) { return a.rec.Via < b.rec.Via; });

    CityFiles files{city.base, {}, {}, {}};
    // Maps each civic text to its 1-based record in civici; two streets with the same text both
    // get the number its first occurrence received. A street with an empty text keeps the Civ its
    // record already has.
    std::map<std::string, std::int16_t> civicNumbers;
    std::vector<std::string> names;
    for (auto& street : streets) {
        if (!street.civici.empty()) {
            auto [it, added] = civicNumbers.try_emplace(
                street.civici, static_cast<std::int16_t>(files.civici.size() + 1));
            if (added)
                files.civici.push_back({street.civici});
            street.rec.Civ = it->second;
        }
        names.push_back(street.rec.Via);
        files.streets.push_back(street.rec);
    }
    files.index = prefixIndex(names, KeyLen);
    return files;
}

} // namespace lumetra::data
