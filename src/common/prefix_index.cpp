#include "common/prefix_index.h"

#include "common/records.h"

namespace lumetra {

void loadPrefixIndex(RecordFile& index, std::vector<std::string>& keys, std::vector<int>& starts) {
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
}

std::optional<Run> findRun(const std::vector<std::string>& keys, const std::vector<int>& starts,
                           std::string_view searchKey, int count) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (beginsWith(keys[i], searchKey)) {
            int last = i + 1 < starts.size() ? starts[i + 1] - 1 : count;
            return Run{starts[i], last, static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

void requireRunStart(const Run& run, const RecordFile& index, const RecordFile& ordering,
                     IoError::Pointer kind) {
    if (run.first < 1 || run.first > ordering.recordCount() + 1)
        throw IoError::pointsOutside(index.path(), run.entry + 1, kind, run.first, ordering.path(),
                                     ordering.recordCount());
}

} // namespace lumetra
