#pragma once

#include "common/records.h"
#include "data/violations.h"

#include <optional>
#include <string>
#include <vector>

namespace lumetra::data {

// An ordering as the checker sees it: the file that holds it and the search
// field of each entry, nothing where the entry leads nowhere (a bad Num).
struct Ordering {
    std::string file;
    std::vector<std::optional<std::string>> fields;
};

// Reports an ordering of `above` entries or fewer, counted as `one` or `many`.
void checkSize(Violations& violations, const Ordering& ordering, int above, const char* one,
               const char* many);

// Reports search fields holding lower-case letters or a NUL character (which
// no one can type, and which ends the text on screen).
void checkSearchField(Violations& violations, const Ordering& ordering, const char* field);

// Reports each entry that breaks up the entries sharing a prefix: for every
// length up to the longest field, the entries whose fields begin with the
// same text must lie together. With wholeField, only entries with equal
// fields must (a grouping rather than an order).
void checkTogether(Violations& violations, const Ordering& ordering, bool wholeField);

// Checks a prefix index against its ordering: Num strictly increasing from 1
// and within the ordering, one entry per run, keys in capitals, and each key
// equal to the first keyLen characters of every entry of its run.
void checkIndex(Violations& violations, const std::string& indexFile,
                const std::vector<TChiaveRec>& index, const Ordering& ordering, std::size_t keyLen);

} // namespace lumetra::data
