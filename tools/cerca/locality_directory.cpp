/*
 * Loads localita.loc whole into Locality records and indexes their names in an open-addressing
 * table. It then fills in each record's codes from locacap.cod through LocalityCodes. The
 * constructor's order matters: names are indexed before the frazione and alias links are made,
 * since both find a locality by its second name through named(). The frazione pass also runs
 * before the alias pass, which copies a comune's codes to a record with none. After construction
 * the directory is only read.
 */
#include "cerca/locality_directory.h"

#include "cerca/data_folder.h"
#include "common/cp1252.h"
#include "common/data_files.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"
#include "locality/locality_files.h"
#include "locality/search_modes.h"

#include <algorithm>
#include <numeric>

namespace lumetra::cerca {
namespace {

// Field bytes are Windows-1252 on disk; the text comes back as UTF-8.
std::string textOf(std::span<const std::uint8_t> record, ShortField field) {
    return cp1252ToUtf8(viewField(record, field));
}

} // namespace

LocalityCodes::LocalityCodes(const std::string& folder, int localityCount)
    : starts_(static_cast<std::size_t>(localityCount) + 2, 0) {
    const SearchModeDef& capMode = SearchModes[CapMode];
    RecordFile cap;
    if (!cap.open(folder + '/' + capMode.orderingFile, capMode.orderingRecordSize))
        throw missingData(folder, capMode.orderingMissing);
    // A locality file with records and no postal-code entry is not a whole
    // data set: every code would be no comune's.
    if (cap.recordCount() == 0 && localityCount > 0)
        throw orderingWithoutEntries(cap.path(), folder + "/" + LocalitaLoc, localityCount);
    // Counted first (each record's length at the next record's place), then
    // each code put in its record's place: starts_[r + 1] runs from r's
    // start to its end, where r + 1 starts.
    for (int pass = 0; pass < 2; ++pass) {
        cap.seek(0);
        while (!cap.eof()) {
            const auto entry = cap.read();
            const int num = readInt16(entry, *capMode.localityNumberOffset);
            // Locality numbers are 1-based; 0 or anything past the last record is an error naming
            // the entry's position.
            if (num < 1 || num > localityCount)
                throw IoError::pointsOutside(cap.path(), cap.position(), IoError::Pointer::Record,
                                             num, folder + "/" + LocalitaLoc, localityCount);
            const auto record = static_cast<std::size_t>(num - 1);
            const std::string_view code = viewField(entry, capMode.searchField);
            if (pass == 0) {
                starts_[record + 2] += static_cast<std::uint32_t>(code.size() + 1);
            } else {
                // Writes the code over the spaces at the record's cursor; the space after it stays
                // as the separator.
                text_.replace(starts_[record + 1], code.size(), code);
                starts_[record + 1] += static_cast<std::uint32_t>(code.size() + 1);
            }
        }
        // Example: record 0 with two five-character codes and record 1 with one give [0,0,12,6]
        // after counting and [0,0,12,18] after these sums, so text_ is 18 spaces. Writing moves
        // the cursors to [0,12,18,18], where of(0) spans 0 to 12 and of(1) spans 12 to 18.
        if (pass == 0) {
            for (std::size_t i = 2; i < starts_.size(); ++i)
                starts_[i] += starts_[i - 1];
            text_.assign(starts_.back(), ' ');
        }
    }
}

std::string_view LocalityCodes::of(int record) const {
    const auto at = static_cast<std::size_t>(record);
    // Equal bounds: a record with no entry in locacap.cod.
    if (starts_[at] == starts_[at + 1])
        return {};
    // Without the space after the last code.
    return std::string_view(text_).substr(starts_[at], starts_[at + 1] - starts_[at] - 1);
}

LocalityDirectory::LocalityDirectory(const std::string& folder) {
    RecordFile loc;
    if (!loc.open(folder + "/" + LocalitaLoc, TLocalitaRec::Size))
        throw missingData(folder, LocalitiesMissing);
    // An empty localita.loc is an error of its own, not a missing file.
    if (loc.recordCount() == 0)
        throw localitiesWithoutRecords(loc.path());
    localities_.reserve(static_cast<std::size_t>(loc.recordCount()));
    while (!loc.eof()) {
        const auto record = loc.read();
        Locality locality;
        locality.name = textOf(record, TLocalitaRec::LocField);
        locality.province = textOf(record, TLocalitaRec::PvField);
        locality.secondName = textOf(record, TLocalitaRec::BilField);
        locality.note = textOf(record, TLocalitaRec::NoteField);
        localities_.push_back(std::move(locality));
    }
    // Names are indexed here because the links below look localities up through named().
    indexNames();

    const LocalityCodes codes(folder, loc.recordCount());
    for (std::size_t record = 0; record < localities_.size(); ++record) {
        std::string_view own = codes.of(static_cast<int>(record));
        while (!own.empty()) {
            // The last code has no space after it, so npos is clamped to the end.
            const std::size_t end = std::min(own.find(' '), own.size());
            localities_[record].codes.emplace_back(own.substr(0, end));
            // codes_ gathers every code of any record, for hasCode().
            codes_.emplace(own.substr(0, end));
            own.remove_prefix(std::min(end + 1, own.size()));
        }
    }

    for (std::size_t record = 0; record < localities_.size(); ++record) {
        Locality& frazione = localities_[record];
        // Only a locality with codes of its own and a second name can be a frazione.
        if (frazione.codes.empty() || frazione.secondName.empty())
            continue;
        for (int comune : named(frazione.secondName)) {
            Locality& owner = localities_[static_cast<std::size_t>(comune)];
            if (comune != static_cast<int>(record) && owner.province == frazione.province &&
                !owner.codes.empty() && owner.secondName != frazione.name) {
                frazione.frazioneOf = comune;
                owner.frazioni.push_back(static_cast<int>(record));
                // Only the first fitting comune is taken; records are visited in order, so each
                // comune's frazioni list stays in file order.
                break;
            }
        }
    }

    // Another name of a comune is in no postal-code entry; its Bil is the
    // comune's name, in the same province.
    for (Locality& alias : localities_) {
        // Records with codes are skipped, so only records absent from locacap.cod become aliases;
        // one that finds no comune keeps comune at -1 and no codes.
        if (!alias.codes.empty() || alias.secondName.empty())
            continue;
        for (int record : named(alias.secondName)) {
            const Locality& comune = at(record);
            if (comune.province == alias.province && !comune.codes.empty()) {
                alias.comune = record;
                // Copied, so check() gets the comune's codes for the alias.
                alias.codes = comune.codes;
                break;
            }
        }
    }
}

void LocalityDirectory::indexNames() {
    byName_.resize(localities_.size());
    std::iota(byName_.begin(), byName_.end(), 0);
    // stable_sort keeps the records of one name in file order, which is the order named() returns
    // them in.
    std::stable_sort(byName_.begin(), byName_.end(),
                     [this](int a, int b) { return at(a).name < at(b).name; });
    std::size_t slots = 16;
    // The slot count is the least power of two, at least 16, that is at least twice the record
    // count: 7000 records give 16384. Distinct names never outnumber records, so at least half the
    // slots stay empty.
    while (slots < 2 * localities_.size())
        slots *= 2;
    nameSlots_.assign(slots, NameSlot{});
    for (std::size_t first = 0; first < byName_.size();) {
        const std::string& name = at(byName_[first]).name;
        std::size_t end = first + 1;
        while (end < byName_.size() && at(byName_[end]).name == name)
            ++end;
        const std::size_t hash = std::hash<std::string_view>{}(name);
        std::size_t slot = hash & (slots - 1);
        // Linear probing to the next empty slot; each distinct name is placed once, as its run in
        // byName_ with the run's first index and count.
        while (nameSlots_[slot].count > 0)
            slot = (slot + 1) & (slots - 1);
        nameSlots_[slot] = {hash, static_cast<std::int32_t>(first),
                            static_cast<std::int32_t>(end - first)};
        first = end;
    }
}

std::span<const int> LocalityDirectory::named(std::string_view name) const {
    const std::size_t hash = std::hash<std::string_view>{}(name);
    const std::size_t mask = nameSlots_.size() - 1;
    // Stops at the first empty slot, which the half-empty table always has.
    for (std::size_t slot = hash & mask; nameSlots_[slot].count > 0; slot = (slot + 1) & mask) {
        const NameSlot& found = nameSlots_[slot];
        // The stored hash filters out most other names before the run's first name is compared in
        // full.
        if (found.hash == hash && at(byName_[static_cast<std::size_t>(found.first)]).name == name)
            return std::span<const int>(byName_).subspan(static_cast<std::size_t>(found.first),
                                                         static_cast<std::size_t>(found.count));
    }
    return {};
}

bool LocalityDirectory::isSecondName(const Locality& alias) const {
    // Only an alias has comune >= 0; it is a second name when its comune's Bil equals the alias's
    // own name, as with comune A whose Bil is B and alias B.
    return alias.comune >= 0 && at(alias.comune).secondName == alias.name;
}

} // namespace lumetra::cerca
