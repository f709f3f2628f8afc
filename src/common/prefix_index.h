#pragma once

#include "common/io_error.h"
#include "common/record_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// Reads every record of an open prefix index from the first, replacing the
// contents of the two parallel lists with its keys and 1-based run starts.
// Gives whether the keys ascend in byte order (equal neighbours allowed), as
// every sound index's do, so that findRun may look them up by halves.
bool loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts);

// A run of an ordering, as 1-based first and last positions, and the 0-based
// index entry it belongs to.
struct Run {
    int first;
    int last;
    int entry;
};

// The run of the first key, in index order, that the search key begins:
// from its start up to the next key's start - 1, or up to `count` (the
// ordering's size) for the last key. Nothing when no key matches. Keys known
// to ascend are looked up by halves, with the same result as going through
// them in order; others are gone through in order.
std::optional<Run> findRun(const std::vector<std::string>& keys, const std::vector<int>& starts,
                           std::string_view searchKey, int count, bool ascending = false);

// A run whose start lies outside its ordering, before its first entry or
// beyond its end (an empty ordering ends at 1), is an IoError that names the
// index file and the entry holding the start; `kind` says what the index's
// numbers are in the ordering (positions, or record numbers of a file).
void requireRunStart(const Run& run, const RecordFile& index, const RecordFile& ordering,
                     IoError::Pointer kind);

// The key of the ordering's entry at a 1-based position: the first keyLen
// characters of its search field. An IoError when the entry cannot be read.
using KeyAt = std::function<std::string(int position)>;

// Whether an index (its keys and 1-based run starts) and its ordering belong
// together and are whole, as a mode or a city is entered; an IoError naming
// the file that does not fit otherwise. An ordering without entries whose
// index has keys names the ordering, an index without keys whose ordering
// has entries names the index (what a copy cut short leaves). The index must
// cover the ordering (requireIndexCovers), and each run that lies within the
// ordering must be the run of one key of the ordering: its first and last
// entries share their key, which the entry before it does not have, and the
// first run starts at the first entry. An index of another data set puts its
// runs elsewhere. The keys the index writes are not compared with the
// entries: a search only looks them up. Two reads per run; runs that leave
// the ordering are left to the searches that read them, which report them.
void requireIndexFits(const std::vector<std::string>& keys, const std::vector<int>& starts,
                      std::size_t keyLen, const KeyAt& keyAt, const RecordFile& index,
                      const RecordFile& ordering);

// An index covers its ordering to the end when its last key is the key of the
// ordering's last entry: the first keyLen characters of that entry's search
// field, lastField. Otherwise (an index cut short, or one of another data
// set) an IoError names the index, with both keys and the ordering. keys holds
// at least one key.
void requireIndexCovers(const std::vector<std::string>& keys, std::string_view lastField,
                        std::size_t keyLen, const RecordFile& index, const RecordFile& ordering);

} // namespace lumetra
