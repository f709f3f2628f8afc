#pragma once

#include <array>

namespace lumetra {

// One of the locality search's three modes: its files, its key length and
// what the search box and its caption show. Texts are UTF-8.
struct SearchModeDef {
    const char* name;         // "localita", "cap" or "pv"
    const char* orderingFile; // nullptr in locality mode: localita.loc itself
    int orderingRecordSize;
    const char* indexFile;
    int keyLength;               // the characters of the search text that make its key
    const char* hint;            // the search box's hint
    const char* caption;         // the search box's caption
    int maxLength;               // most characters in the search box
    bool thumbPastFirstPage;     // the thumb after the first page: one past the window, else 0
    const char* orderingMissing; // message when the ordering file cannot be opened
    const char* indexMissing;    // message when the index file cannot be opened
};

enum ModeId { LocalityMode = 0, CapMode = 1, ProvinceMode = 2 };

extern const std::array<SearchModeDef, 3> SearchModes;

} // namespace lumetra
