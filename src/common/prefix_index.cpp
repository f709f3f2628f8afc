#include "common/prefix_index.h"

#include "common/records.h"

namespace lumetra {

void loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts) {
    keys.clear();
    starts.clear();
    index.seek(0);
    keys.reserve(index.recordCount());
    starts.reserve(index.recordCount());
    while (!index.eof()) {
        auto rec = TChiaveRec::decode(index.read());
        keys.push_back(std::move(rec.Chiave));
        starts.push_back(rec.Num);
    }
}

std::optional<Run> findRun(const std::vector<std::string>& keys, const std::vector<int>& starts,
                           std::string_view searchKey, int count) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (beginsWith(keys[i], searchKey)) {
            int last = i + 1 < starts.size() ? starts[i + 1] - 1 : count;
            return Run{starts[i], last};
        }
    }
    return std::nullopt;
}

} // namespace lumetra
