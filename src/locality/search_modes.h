#pragma once

#include "common/short_string.h"

#include <array>
#include <cstddef>
#include <optional>

namespace lumetra {

// One of the locality search's modes: its files, what an entry of its
// ordering holds, its key length and what the search box and its caption
// show. Texts are UTF-8. A mode is a row of SearchModes; nothing else
// switches on it.
struct SearchModeDef {
    const char* name;         // "localita", "cap" or "pv"
    const char* orderingFile; // nullptr: localita.loc is its own ordering
    int orderingRecordSize;
    // Where an entry of the ordering holds the 1-based number of the
    // localita.loc record it leads to; none when the entry is that record.
    std::optional<int> localityNumberOffset;
    // The search field: of the ordering's entry when entrySearchField, else
    // of the locality the entry leads to.
    ShortField searchField;
    bool entrySearchField;
    // The entry's search field is a postal code, shown for a locality that
    // has none of its own (a city with several).
    bool codeFromEntry;
    const char* indexFile;
    int keyLength;               // the characters of the search text that make its key
    bool keyAlone;               // the key alone decides what a text finds: its run is not scanned
    const char* menuItem;        // the object name of its item in the "&Ricerca" menu
    const char* menuCaption;     // and that item's caption
    const char* hint;            // the search box's hint
    const char* caption;         // the search box's caption
    int maxLength;               // most characters in the search box
    bool thumbPastFirstPage;     // the thumb after the first page: one past the window, else 0
    const char* orderingMissing; // message when the ordering file cannot be opened
    const char* indexMissing;    // message when the index file cannot be opened
    // A failed search offers the localities whose names are closest to its
    // text (the search field is a name).
    bool suggestsNames;
    // What a search that finds nothing says, before the text it searched
    // (lumetra-cerca).
    const char* nothingFound;
};

// The modes, in the order of SearchModes and of their menu items.
enum ModeId { LocalityMode = 0, CapMode = 1, ProvinceMode = 2 };
inline constexpr std::size_t kModeCount = 3;

extern const std::array<SearchModeDef, kModeCount> SearchModes;

} // namespace lumetra
