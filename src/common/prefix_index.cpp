#include "common/prefix_index.h"

#include "common/cp1252.h"
#include "common/records.h"

#include <algorithm>

namespace lumetra {

bool loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts) {
    keys.clear();
    starts.clear();
    index.seek(0);
    keys.reserve(static_cast<std::size_t>(index.recordCount()));
    starts.reserve(static_cast<std::size_t>(index.recordCount()));
    while (!index.eof()) {
        auto record = index.read();
        keys.emplace_back(viewField(record, TChiaveRec::ChiaveField));
        starts.push_back(readInt16(record, TChiaveRec::NumOffset));
    }
    return std::is_sorted(keys.begin(), keys.end());
}

// With ascending keys, every key that the search key begins is at least the
// search key, and every key at least the search key that it does not begin
// is greater than all those it begins: the first key not below the search
// key is the first match, if any key matches.
std::optional<Run> findRun(const std::vector<std::string>& keys, const std::vector<int>& starts,
                           std::string_view searchKey, int count, bool ascending) {
    std::size_t i = 0;
    if (ascending) {
        i = static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), searchKey) -
                                     keys.begin());
        if (i < keys.size() && !beginsWith(keys[i], searchKey))
            i = keys.size();
    } else {
        while (i < keys.size() && !beginsWith(keys[i], searchKey))
            ++i;
    }
    if (i == keys.size())
        return std::nullopt;
    int last = i + 1 < starts.size() ? starts[i + 1] - 1 : count;
    return Run{starts[i], last, static_cast<int>(i)};
}

void requireRunStart(const Run& run, const RecordFile& index, const RecordFile& ordering,
                     IoError::Pointer kind) {
    if (run.first < 1 || run.first > ordering.recordCount() + 1)
        throw IoError::pointsOutside(index.path(), run.entry + 1, kind, run.first, ordering.path(),
                                     ordering.recordCount());
}

void requireIndexCovers(const std::vector<std::string>& keys, std::string_view lastField,
                        std::size_t keyLen, const RecordFile& index, const RecordFile& ordering) {
    const std::string_view lastKey = lastField.substr(0, keyLen);
    if (keys.back() == lastKey)
        return;
    throw IoError(index.path(), "l'ultima chiave, \"" + cp1252ToUtf8(keys.back()) +
                                    "\", non è quella dell'ultima voce di " + ordering.path() +
                                    ", \"" + cp1252ToUtf8(lastKey) +
                                    "\": l'indice è incompleto o di un altro insieme di dati");
}

} // namespace lumetra
