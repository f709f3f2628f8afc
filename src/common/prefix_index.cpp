/*
 * Loads a prefix index into parallel key and start lists, finds the run of a search key in them,
 * and checks an index against the ordering it points into. loadPrefixIndex fills the lists that
 * findRun and requireIndexFits read, and tells whether findRun may search by halves.
 * requireRunStart checks one run that was found, requireIndexFits checks every run by reading
 * ordering keys through a KeyAt callback, and requireIndexCovers checks the last key. Each failure
 * is an IoError that names the file at fault.
 */
#include "common/prefix_index.h"

#include "common/cp1252.h"
#include "common/records.h"

#include <algorithm>

namespace lumetra {

bool loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts) {
    keys.clear();
    starts.clear();
    // Reads from the first record wherever the file was left.
    index.seek(0);
    keys.reserve(static_cast<std::size_t>(index.recordCount()));
    starts.reserve(static_cast<std::size_t>(index.recordCount()));
    while (!index.eof()) {
        auto record = index.read();
        keys.emplace_back(viewField(record, TChiaveRec::ChiaveField));
        starts.push_back(readInt16(record, TChiaveRec::NumOffset));
    }
    // is_sorted allows equal neighbours, which the lower_bound lookup in findRun also handles.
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
        // With keys AB, AC, B, a search for A lands on AB, which is a match. A search for AA also
        // lands on AB, which AA does not begin, so nothing is found.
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
    // With starts 1, 4, 9 and a count of 12, entry 1 runs from 4 to 8 and the last entry runs from
    // 9 to 12.
    int last = i + 1 < starts.size() ? starts[i + 1] - 1 : count;
    return Run{starts[i], last, static_cast<int>(i)};
}

void requireRunStart(const Run& run, const RecordFile& index, const RecordFile& ordering,
                     IoError::Pointer kind) {
    // count + 1 is let through, since an empty ordering's only start is 1; with 40 entries, starts
    // 1 to 41 pass.
    if (run.first < 1 || run.first > ordering.recordCount() + 1)
        throw IoError::pointsOutside(index.path(), run.entry + 1, kind, run.first, ordering.path(),
                                     ordering.recordCount());
}

namespace {

// Ends every message about a run that does not fit.
const char* const kNotThisSet = ": l'indice è di un altro insieme di dati o è danneggiato";

// "1 voce", "30 voci".
std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

void requireIndexFits(const std::vector<std::string>& keys, const std::vector<int>& starts,
                      std::size_t keyLen, const KeyAt& keyAt, const RecordFile& index,
                      const RecordFile& ordering) {
    const int count = ordering.recordCount();
    if (count == 0 && !starts.empty())
        throw IoError(ordering.path(), "il file non ha voci, ma il suo indice " + index.path() +
                                           " ha " + counted(starts.size(), "chiave", "chiavi") +
                                           ": il file è incompleto o di un altro insieme di dati");
    if (count > 0 && starts.empty())
        throw IoError(index.path(), "l'indice non ha chiavi, ma " + ordering.path() + " ha " +
                                        counted(static_cast<std::size_t>(count), "voce", "voci") +
                                        ": l'indice è incompleto o di un altro insieme di dati");
    // An empty ordering with an empty index has nothing to compare.
    if (count == 0)
        return;
    // Past the checks above, count is above 0 and the index has entries.
    requireIndexCovers(keys, keyAt(count), keyLen, index, ordering);
    auto notFitting = [&](std::size_t entry, const std::string& what) {
        return IoError(index.path(), "il record " + std::to_string(entry + 1) +
                                         " non corrisponde a " + ordering.path() + ": " + what +
                                         kNotThisSet);
    };
    auto inside = [count](int position) { return position >= 1 && position <= count; };
    // Only a first start inside the ordering is checked; one outside is left to the searches.
    if (!starts.empty() && inside(starts.front()) && starts.front() != 1)
        throw notFitting(0, "la prima serie comincia alla voce " + std::to_string(starts.front()) +
                                ", non alla prima");
    // The key of the entry last read, to read each entry once where runs meet.
    int keyedPosition = 0;
    std::string key;
    // Returns a copy, so before and firstKey keep their values when the cache moves on. A run's
    // before is the previous run's last, so that entry is read only once.
    auto keyOf = [&](int position) {
        if (position != keyedPosition) {
            key = keyAt(position).substr(0, keyLen);
            keyedPosition = position;
        }
        return key;
    };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int first = starts[i];
        // Each run ends just before the next one begins, as in findRun.
        const int last = i + 1 < starts.size() ? starts[i + 1] - 1 : count;
        if (!inside(first) || !inside(last))
            continue;
        // With starts 1, 5, 5 and a count of 9, run 2 has first 5 and last 4, which is an empty
        // run.
        if (last < first)
            throw notFitting(i, "la sua serie non ha voci (la serie seguente comincia alla voce " +
                                    std::to_string(last + 1) + ")");
        const std::string before = first > 1 ? keyOf(first - 1) : std::string();
        const std::string firstKey = keyOf(first);
        // A run that starts in the middle of one key's entries shares its first key with the entry
        // before it.
        if (first > 1 && before == firstKey)
            throw notFitting(i, "la sua serie comincia alla voce " + std::to_string(first) +
                                    ", \"" + cp1252ToUtf8(firstKey) +
                                    "\", che ha la chiave della voce prima");
        const std::string lastKey = keyOf(last);
        // A run that spans two keys has different keys at its two ends.
        if (lastKey != firstKey)
            throw notFitting(i, "la sua serie, dalla voce " + std::to_string(first) +
                                    " alla voce " + std::to_string(last) + ", comincia con \"" +
                                    cp1252ToUtf8(firstKey) + "\" e finisce con \"" +
                                    cp1252ToUtf8(lastKey) + "\"");
    }
}

void requireIndexCovers(const std::vector<std::string>& keys, std::string_view lastField,
                        std::size_t keyLen, const RecordFile& index, const RecordFile& ordering) {
    // substr keeps the whole field when it is shorter than keyLen.
    const std::string_view lastKey = lastField.substr(0, keyLen);
    // keys must not be empty: back() is read without a check.
    if (keys.back() == lastKey)
        return;
    throw IoError(index.path(), "l'ultima chiave, \"" + cp1252ToUtf8(keys.back()) +
                                    "\", non è quella dell'ultima voce di " + ordering.path() +
                                    ", \"" + cp1252ToUtf8(lastKey) +
                                    "\": l'indice è incompleto o di un altro insieme di dati");
}

} // namespace lumetra
