#pragma once

#include "common/record_file.h"

#include <array>

namespace lumetra {

// The names of the data files, for the program, lumetra-cerca and the data
// builder alike.

// The locality side's, in the program's folder.
inline constexpr const char* LocalitaLoc = "localita.loc";
inline constexpr const char* LocalitaLox = "localita.lox";
inline constexpr const char* LocacapCod = "locacap.cod";
inline constexpr const char* LocacapCox = "locacap.cox";
inline constexpr const char* LocapvCod = "locapv.cod";
inline constexpr const char* LocapvCox = "locapv.cox";
inline constexpr const char* CapPv = "cap.pv";

// The folder of the street directories, in the program's folder, and the
// endings of a city's files there, after its base name (common/zone_cities.h):
// its streets, their index and its civic numbers.
inline constexpr const char* ZoneFolder = "zone";
inline constexpr const char* StreetsEnding = ".loc";
inline constexpr const char* StreetIndexEnding = ".lox";
inline constexpr const char* CivicNumbersEnding = ".civ";
inline constexpr std::array<const char*, 3> CityFileEndings{StreetsEnding, StreetIndexEnding,
                                                            CivicNumbersEnding};

// Record numbers are signed 16-bit values.
inline constexpr int MaxRecords = RecordFile::MaxRecords;
// An ordering must fill the main window's first page (8 rows) and a street
// file the street window's (7 rows), with at least one entry to spare.
inline constexpr int LocalityVisibleRows = 8;
inline constexpr int StreetVisibleRows = 7;
// Key lengths of the prefix indexes.
inline constexpr int KeyLen = 3;
inline constexpr int ProvinceKeyLen = 2;

} // namespace lumetra
