#pragma once

#include "common/records.h"
#include "data/sources.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumetra::data {

// One locapv.cod entry with the province code written into its first bytes.
struct PvEntry {
    static constexpr int Size = TPvIndiceRec::Size;
    std::string pv;
    TPvIndiceRec rec;
    void encode(std::span<std::uint8_t> record) const { rec.encode(record, pv); }
};

// The records of the seven locality files, in file order.
struct LocalityFiles {
    std::vector<TLocalitaRec> localities;  // localita.loc
    std::vector<TChiaveRec> localityIndex; // localita.lox
    std::vector<TCapIndiceRec> capEntries; // locacap.cod
    std::vector<TChiaveRec> capIndex;      // locacap.cox
    std::vector<PvEntry> pvEntries;        // locapv.cod
    std::vector<TChiaveRec> pvIndex;       // locapv.cox
    std::vector<TProvinciaRec> provinces;  // cap.pv
};

// The records of one city's street directory.
struct CityFiles {
    std::string base;
    std::vector<TViaRec> streets;   // <base>.loc
    std::vector<TChiaveRec> index;  // <base>.lox
    std::vector<TCivicoRec> civici; // <base>.civ, empty when no street has a civic text
};

// One index entry per run of entries whose search field has the same first
// keyLen characters, with the run's 1-based start.
std::vector<TChiaveRec> prefixIndex(const std::vector<std::string>& fields, std::size_t keyLen);

// Sorts the localities byte-wise on Loc (equal names keep their source order)
// and derives the two other orderings and the three indexes. Localities
// without a province code, and aliases, are in no run of the province
// ordering; aliases have no postal codes to be in the postal-code ordering.
LocalityFiles layOutLocalities(const std::vector<Locality>& localities,
                               std::vector<TProvinciaRec> provinces);

// Sorts the streets byte-wise on Via (equal names keep their source order)
// and stores each distinct civic text once, numbered from 1 in street order.
CityFiles layOutCity(const City& city);

} // namespace lumetra::data
