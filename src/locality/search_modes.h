#pragma once

#include <array>

namespace lumetra {

// One of the main window's three search modes: its files, its key length and
// what the search box and its label show. Texts are UTF-8.
struct SearchModeDef {
    const char* SearchMode;   // "localita", "cap" or "pv"
    const char* orderingFile; // nullptr in locality mode: localita.loc itself
    int orderingRecordSize;
    const char* indexFile;
    int KeyLen;
    const char* hint;            // the search box's hint
    const char* caption;         // Label2
    int maxLength;               // most characters in the search box
    bool thumbPastFirstPage;     // the thumb after the first page: VisibleRows + 1, else 0
    const char* orderingMissing; // message when the ordering file cannot be opened
    const char* indexMissing;    // message when the index file cannot be opened
};

enum ModeId { LocalityMode = 0, CapMode = 1, ProvinceMode = 2 };

extern const std::array<SearchModeDef, 3> SearchModes;

} // namespace lumetra
