// A prefix index read from any file, and the run lookup for any search key:
// the run found is the one of the first key that the search key begins.
#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>

using namespace lumetra;

// Input: the index file, then the search keys, one a line; the ordering's
// size is the number of search-key bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parts = fuzz::splitParts(data, size);
    const auto file = fuzz::scratchFolder() / "index";
    fuzz::writeFile(file, parts[0]);
    const std::string_view searches = parts.size() > 1 ? parts[1] : std::string_view("A");

    RecordFile index;
    std::vector<std::string> keys;
    std::vector<int> starts;
    bool ascending = false;
    try {
        if (!index.open(file.string(), TChiaveRec::Size))
            return 0;
        ascending = loadPrefixIndex(index, keys, starts);
    } catch (const IoError&) {
        return 0;
    }
    if (keys.size() != starts.size() ||
        keys.size() != static_cast<std::size_t>(index.recordCount()))
        fuzz::fail("the index lists are not one entry per record");
    if (ascending != std::is_sorted(keys.begin(), keys.end()))
        fuzz::fail("the keys are said to ascend when they do not, or the other way");

    const int count = static_cast<int>(searches.size());
    std::size_t from = 0;
    while (from <= searches.size()) {
        auto end = std::min(searches.find('\n', from), searches.size());
        auto key = searches.substr(from, end - from);
        from = end + 1;
        std::size_t first = 0;
        while (first < keys.size() && !beginsWith(keys[first], key))
            ++first;
        // Looked up in order, and by halves where the keys ascend.
        for (bool byHalves : {false, ascending}) {
            auto run = findRun(keys, starts, key, count, byHalves);
            if (!run) {
                if (first < keys.size())
                    fuzz::fail("a key that the search key begins was not found");
                continue;
            }
            if (first == keys.size() || run->entry != static_cast<int>(first) ||
                run->first != starts[first] ||
                run->last != (first + 1 < keys.size() ? starts[first + 1] - 1 : count))
                fuzz::fail("the run is not the one of the first matching key");
        }
    }
    return 0;
}
