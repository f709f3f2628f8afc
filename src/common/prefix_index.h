#pragma once

#include "common/record_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// A text begins a field when it is a prefix of it, byte for byte and
// case-sensitively; the empty text begins nothing.
inline bool beginsWith(std::string_view field, std::string_view text) {
    return !text.empty() && field.substr(0, text.size()) == text;
}

// Reads every record of an open prefix index from the first, replacing the
// contents of the two parallel lists with its keys and 1-based run starts.
void loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts);

// A run of an ordering, as 1-based first and last positions.
struct Run {
    int first;
    int last;
};

// The run of the first key, in index order, that the search key begins:
// from its start up to the next key's start - 1, or up to `count` (the
// ordering's size) for the last key. Nothing when no key matches.
std::optional<Run> findRun(const std::vector<std::string>& keys, const std::vector<int>& starts,
                           std::string_view searchKey, int count);

} // namespace lumetra
