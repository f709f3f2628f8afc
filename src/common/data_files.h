#pragma once

#include "common/record_file.h"

namespace lumetra {

// The file names of the locality side, in the program's folder.
inline constexpr const char* LocalitaLoc = "localita.loc";
inline constexpr const char* LocalitaLox = "localita.lox";
inline constexpr const char* LocacapCod = "locacap.cod";
inline constexpr const char* LocacapCox = "locacap.cox";
inline constexpr const char* LocapvCod = "locapv.cod";
inline constexpr const char* LocapvCox = "locapv.cox";
inline constexpr const char* CapPv = "cap.pv";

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
