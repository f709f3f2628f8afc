#include "cerca/locality_directory.h"

#include "cerca/data_folder.h"
#include "common/cp1252.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"
#include "locality/search_modes.h"

namespace lumetra::cerca {
namespace {

std::string textOf(std::span<const std::uint8_t> record, ShortField field) {
    return cp1252ToUtf8(viewField(record, field));
}

} // namespace

std::vector<std::vector<std::string>> readCodes(const std::string& folder, int localityCount) {
    const SearchModeDef& capMode = SearchModes[CapMode];
    RecordFile cap;
    if (!cap.open(folder + '/' + capMode.orderingFile, capMode.orderingRecordSize))
        throw missingData(folder, capMode.orderingMissing);
    std::vector<std::vector<std::string>> codes(static_cast<std::size_t>(localityCount));
    while (!cap.eof()) {
        const auto entry = cap.read();
        const int num = readInt16(entry, *capMode.localityNumberOffset);
        if (num < 1 || num > localityCount)
            throw IoError::pointsOutside(cap.path(), cap.position(), IoError::Pointer::Record, num,
                                         folder + "/localita.loc", localityCount);
        codes[static_cast<std::size_t>(num - 1)].emplace_back(viewField(entry, capMode.searchField));
    }
    return codes;
}

LocalityDirectory::LocalityDirectory(const std::string& folder) {
    RecordFile loc;
    if (!loc.open(folder + "/localita.loc", TLocalitaRec::Size))
        throw missingData(folder, LocalitiesMissing);
    localities_.reserve(static_cast<std::size_t>(loc.recordCount()));
    byName_.max_load_factor(0.5F);
    byName_.reserve(static_cast<std::size_t>(loc.recordCount()));
    while (!loc.eof()) {
        const auto record = loc.read();
        Locality locality{textOf(record, TLocalitaRec::LocField),
                          textOf(record, TLocalitaRec::PvField),
                          textOf(record, TLocalitaRec::BilField),
                          textOf(record, TLocalitaRec::NoteField),
                          {},
                          -1};
        byName_[locality.name].push_back(static_cast<int>(localities_.size()));
        localities_.push_back(std::move(locality));
    }

    std::vector<std::vector<std::string>> codes = readCodes(folder, loc.recordCount());
    for (std::size_t record = 0; record < codes.size(); ++record) {
        for (const std::string& code : codes[record])
            codes_.insert(code);
        localities_[record].codes = std::move(codes[record]);
    }

    // Another name of a comune is in no postal-code entry; its Bil is the
    // comune's name, in the same province.
    for (Locality& alias : localities_) {
        if (!alias.codes.empty() || alias.secondName.empty())
            continue;
        for (int record : named(alias.secondName)) {
            const Locality& comune = at(record);
            if (comune.province == alias.province && !comune.codes.empty()) {
                alias.comune = record;
                alias.codes = comune.codes;
                break;
            }
        }
    }
}

std::span<const int> LocalityDirectory::named(std::string_view name) const {
    const auto found = byName_.find(name);
    if (found == byName_.end())
        return {};
    return found->second;
}

bool LocalityDirectory::isSecondName(const Locality& alias) const {
    return alias.comune >= 0 && at(alias.comune).secondName == alias.name;
}

} // namespace lumetra::cerca
