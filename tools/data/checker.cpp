/*
 * Checks a folder of data files against the invariants its readers rely on. Each file is loaded
 * through loadChecked, and its key texts are gathered into an Ordering. That Ordering is handed to
 * the shared size, search-field, grouping and index checks. Every problem goes into one Violations
 * list, with its file and 1-based record, and DataCounts gathers the sizes that the summary
 * describes. checkLocalities runs first because the Num of the cap and province entries is
 * resolved against the loaded localities; when the locality file does not load, those Num go
 * unchecked. checkFolder then checks each city of ZoneCities that has at least one of its files
 * present.
 */
#include "data/checker.h"

#include "common/data_files.h"
#include "common/zone_cities.h"
#include "data/checked_file.h"
#include "data/data_counts.h"
#include "data/ordering_rules.h"

#include <algorithm>
#include <string>

namespace lumetra::data {
namespace fs = std::filesystem;
namespace {

// Field names paired with each record type's field descriptors, passed to loadChecked for every
// file of that type.
constexpr NamedField LocalitaFields[] = {
    {"Loc", TLocalitaRec::LocField}, {"Pv", TLocalitaRec::PvField},
    {"Rec", TLocalitaRec::RecField}, {"Cap", TLocalitaRec::CapField},
    {"Bil", TLocalitaRec::BilField}, {"Note", TLocalitaRec::NoteField},
};
constexpr NamedField ChiaveFields[] = {{"Chiave", TChiaveRec::ChiaveField}};
constexpr NamedField CapIndiceFields[] = {{"Cap", TCapIndiceRec::CapField}};
constexpr NamedField ProvinciaFields[] = {{"Pv", TProvinciaRec::PvField},
                                          {"Nome", TProvinciaRec::NomeField}};
constexpr NamedField ViaFields[] = {
    {"Via", TViaRec::ViaField}, {"Denom", TViaRec::DenomField}, {"Pv", TViaRec::PvField},
    {"Cap", TViaRec::CapField}, {"Uff", TViaRec::UffField},
};
constexpr NamedField CivicoFields[] = {{"Testo", TCivicoRec::TestoField}};

// The locality record that an ordering entry's Num leads to, or nothing
// (reported) when Num lies outside localita.loc.
const TLocalitaRec* leadsTo(Violations& violations, const std::string& file, int record, int num,
                            const std::vector<TLocalitaRec>* localities) {
    // With no loaded localities, Num cannot be resolved, so it is neither checked nor reported.
    if (!localities)
        return nullptr;
    const int count = static_cast<int>(localities->size());
    // Num is 1-based: with 120 localities, Num 1 is index 0 and Num 120 is index 119, while 0 or
    // 121 is reported.
    if (num >= 1 && num <= count)
        return &(*localities)[static_cast<std::size_t>(num - 1)];
    violations.add(file, record,
                   "Num " + std::to_string(num) + " fuori da " + LocalitaLoc + " (" +
                       std::to_string(count) + " record)");
    return nullptr;
}

// Shared by the three locality orderings; the key index is compared with the ordering only when it
// loads, keyLen characters per key.
void checkOrdering(Violations& violations, const Ordering& ordering, const fs::path& dir,
                   const char* indexFile, std::size_t keyLen, bool grouping) {
    checkSize(violations, ordering, LocalityVisibleRows, "voce", "voci");
    checkTogether(violations, ordering, grouping);
    if (auto index = loadChecked<TChiaveRec>(violations, dir, indexFile, ChiaveFields))
        checkIndex(violations, indexFile, *index, ordering, keyLen);
}

void checkLocalities(Violations& violations, const fs::path& dir, DataCounts& counts) {
    auto localities = loadChecked<TLocalitaRec>(violations, dir, LocalitaLoc, LocalitaFields);
    // Null when the locality file failed, so later Num checks are skipped instead of reporting
    // every entry against zero records.
    const std::vector<TLocalitaRec>* known = localities ? &*localities : nullptr;
    if (localities) {
        Ordering ordering{LocalitaLoc, {}};
        for (const auto& locality : *localities)
            ordering.fields.emplace_back(locality.Loc);
        checkSearchField(violations, ordering, "Loc");
        checkOrdering(violations, ordering, dir, LocalitaLox, KeyLen, false);
        counts.localities = localities->size();
    }

    if (auto entries = loadChecked<TCapIndiceRec>(violations, dir, LocacapCod, CapIndiceFields)) {
        Ordering ordering{LocacapCod, {}};
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const auto& entry = (*entries)[i];
            leadsTo(violations, LocacapCod, static_cast<int>(i + 1), entry.Num, known);
            ordering.fields.emplace_back(entry.Cap);
        }
        checkSearchField(violations, ordering, "Cap");
        checkOrdering(violations, ordering, dir, LocacapCox, KeyLen, false);
        counts.capEntries = entries->size();
    }

    // The province index names no fields; its keys come from the Pv of the locality that each Num
    // leads to.
    if (auto entries = loadChecked<TPvIndiceRec>(violations, dir, LocapvCod, {})) {
        Ordering ordering{LocapvCod, {}};
        for (std::size_t i = 0; i < entries->size(); ++i) {
            auto locality =
                leadsTo(violations, LocapvCod, static_cast<int>(i + 1), (*entries)[i].Num, known);
            // An entry whose Num leads nowhere still takes a slot, with no key, so the ordering
            // keeps one slot per record and its record numbers stay aligned with the file.
            ordering.fields.push_back(locality ? std::optional(locality->Pv) : std::nullopt);
        }
        // Grouped by province, and its index keys use ProvinceKeyLen rather than KeyLen.
        checkOrdering(violations, ordering, dir, LocapvCox, ProvinceKeyLen, true);
        counts.pvEntries = entries->size();
    }

    if (auto provinces = loadChecked<TProvinciaRec>(violations, dir, CapPv, ProvinciaFields))
        counts.provinces = provinces->size();
}

void checkCity(Violations& violations, const fs::path& dir, const std::string& base) {
    const std::string stem = std::string(ZoneFolder) + "/" + base;
    // All three files are loaded before the street file is tested, so each damaged one is reported
    // even when the street file fails.
    auto streets = loadChecked<TViaRec>(violations, dir, stem + StreetsEnding, ViaFields);
    auto index = loadChecked<TChiaveRec>(violations, dir, stem + StreetIndexEnding, ChiaveFields);
    auto civici =
        loadChecked<TCivicoRec>(violations, dir, stem + CivicNumbersEnding, CivicoFields, false);
    if (!streets)
        return;
    Ordering ordering{stem + StreetsEnding, {}};
    for (std::size_t i = 0; i < streets->size(); ++i) {
        const auto& street = (*streets)[i];
        ordering.fields.emplace_back(street.Via);
        // Only the upper bound is checked, and only when the civic file loaded: with 300 civic
        // records, Civ 301 is reported.
        if (civici && street.Civ > static_cast<int>(civici->size()))
            violations.add(ordering.file, static_cast<int>(i + 1),
                           "Civ " + std::to_string(street.Civ) + " oltre la fine di " + stem +
                               CivicNumbersEnding + " (" + std::to_string(civici->size()) +
                               " record)");
    }
    checkSize(violations, ordering, StreetVisibleRows, "via", "vie");
    checkSearchField(violations, ordering, "Via");
    checkTogether(violations, ordering, false);
    if (index)
        checkIndex(violations, stem + StreetIndexEnding, *index, ordering, KeyLen);
}

} // namespace

CheckReport checkFolder(const fs::path& dir) {
    Violations violations;
    DataCounts counts;
    checkLocalities(violations, dir, counts);
    for (const auto& city : ZoneCities) {
        const std::string stem = (dir / ZoneFolder / city.base).string();
        std::error_code ec;
        // The error_code overload of exists gives false on error, so an unreadable path counts as
        // absent and the city is then skipped.
        if (std::any_of(CityFileEndings.begin(), CityFileEndings.end(),
                        [&](const char* ending) { return fs::exists(stem + ending, ec); })) {
            checkCity(violations, dir, city.base);
            ++counts.cities;
        }
    }
    // The summary is built from the counts alone, whatever violations were found.
    std::string summary = dir.string() + ": " + describeCounts(counts);
    return {violations.list(), summary};
}

} // namespace lumetra::data
