/*
 * Runs the locality search over one data folder. A mode is opened in two steps: prepareMode opens
 * and checks its files beside those in use, and only a Ready result is handed to enterMode, which
 * moves the files in. Searching first narrows a text to its key's run in the prefix index
 * (keyRun), then scans that run (scanRun). The moments taken from the optional FolderWatch when
 * files are opened let filesChanged compare later events against them.
 */
#include "locality/locality_lookup.h"

#include "common/data_files.h"
#include "common/io_error.h"
#include "common/records.h"
#include "common/suggestions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace lumetra {

LocalityLookup::LocalityLookup(std::string folder) : folder_(std::move(folder)) {}

std::string LocalityLookup::dataPath(const char* file) const {
    return folder_ + '/' + file;
}

bool LocalityLookup::hasLocalities() const {
    // The error_code overload keeps an unreadable folder from throwing; it then counts as having
    // no localita.loc.
    std::error_code error;
    return std::filesystem::exists(dataPath(LocalitaLoc), error);
}

void LocalityLookup::watchFiles() {
    std::vector<std::string> names{LocalitaLoc};
    for (const SearchModeDef& def : SearchModes) {
        if (def.orderingFile)
            names.emplace_back(def.orderingFile);
        names.emplace_back(def.indexFile);
    }
    watch_.emplace(std::vector<FolderWatch::Folder>{{folder_, std::move(names)}});
}

void LocalityLookup::openLocalities() {
    // The moment is taken before opening, so a change made while the file opens still counts as a
    // change.
    if (watch_)
        localitiesOpened_ = watch_->now();
    files_.loc.openOrThrow(dataPath(LocalitaLoc), TLocalitaRec::Size);
}

PreparedMode LocalityLookup::prepareMode(ModeId mode) {
    const SearchModeDef& def = SearchModes[mode];
    PreparedMode prepared(mode, PreparedMode::Ready);
    // What changes from now on is a change of the files opened below.
    if (watch_)
        prepared.opened_ = watch_->now();
    // A missing ordering or index returns an outcome instead of throwing, and the files already
    // opened here are dropped with prepared.
    if (def.orderingFile &&
        !prepared.ordering_.open(dataPath(def.orderingFile), def.orderingRecordSize))
        return {mode, PreparedMode::OrderingMissing};
    if (!prepared.index_.open(dataPath(def.indexFile), TChiaveRec::Size))
        return {mode, PreparedMode::IndexMissing};
    const std::string locPath = dataPath(LocalitaLoc);
    // A second localita.loc is opened only when the folder's path no longer leads to the open one.
    if (!files_.loc.isFileAt(locPath))
        prepared.localities_.openOrThrow(locPath, TLocalitaRec::Size);
    RecordFile& localities = prepared.localities_.isOpen() ? prepared.localities_ : files_.loc;
    RecordFile& ordering = def.orderingFile ? prepared.ordering_ : localities;
    prepared.ascending_ = loadPrefixIndex(prepared.index_, prepared.keys_, prepared.starts_);
    // The files must belong together and be whole before anything is read
    // through them.
    requireEntries(ordering, localities);
    // Index positions are 1-based, while searchFieldAt takes a 0-based position, hence position -
    // 1.
    requireIndexFits(
        prepared.keys_, prepared.starts_, static_cast<std::size_t>(def.keyLength),
        [&](int position) {
            return std::string(searchFieldAt(mode, ordering, localities, position - 1));
        },
        prepared.index_, ordering);
    return prepared;
}

void LocalityLookup::enterMode(PreparedMode&& prepared) {
    const ModeId mode = prepared.mode_;
    // The localities file is replaced only when one was opened afresh, and its opening moment goes
    // with it.
    if (prepared.localities_.isOpen()) {
        files_.loc = std::move(prepared.localities_);
        localitiesOpened_ = prepared.opened_;
    }
    modeOpened_ = prepared.opened_;
    if (SearchModes[mode].orderingFile)
        files_.orderings[mode] = std::move(prepared.ordering_);
    files_.indexes[mode] = std::move(prepared.index_);
    files_.active = mode;
    recordCount_ = files_.ordering(mode).recordCount();
    indexKeys_ = std::move(prepared.keys_);
    indexStarts_ = std::move(prepared.starts_);
    indexAscending_ = prepared.ascending_;
}

bool LocalityLookup::filesChanged() {
    // Without a watch, or when the system gives no events, each file and its path is checked
    // instead.
    if (!watch_ || !watch_->watching())
        return files_.changed();
    watch_->look();
    const SearchModeDef& def = modeDef();
    // An open index marks a loaded mode: after forget() no mode file is compared.
    const bool modeOpen = files_.indexes[files_.active].isOpen();
    return (files_.loc.isOpen() && watch_->changedSince(localitiesOpened_, 0, LocalitaLoc)) ||
           (modeOpen && def.orderingFile &&
            watch_->changedSince(modeOpened_, 0, def.orderingFile)) ||
           (modeOpen && watch_->changedSince(modeOpened_, 0, def.indexFile));
}

void LocalityLookup::forget() {
    files_.close();
    recordCount_ = 0;
    indexKeys_.clear();
    indexStarts_.clear();
}

std::optional<Run> LocalityLookup::keyRun(std::string_view text) const {
    // Only the first keyLength characters are looked up: with keyLength 3, "ROMA" looks up "ROM",
    // while a shorter text is used whole.
    auto run = findRun(indexKeys_, indexStarts_,
                       text.substr(0, static_cast<std::size_t>(modeDef().keyLength)), recordCount_,
                       indexAscending_);
    if (run)
        requireRunStart(*run, files_.indexes[files_.active], files_.ordering(files_.active),
                        IoError::Pointer::Position);
    return run;
}

bool LocalityLookup::keyDecides(std::size_t length) const {
    // With keyLength 3, a text of 2 characters is decided by its run, but "ROMA" needs the scan
    // unless the mode's key stands alone.
    return length <= static_cast<std::size_t>(modeDef().keyLength) || modeDef().keyAlone;
}

int LocalityLookup::scanRun(const std::optional<Run>& run, std::string_view text) {
    // With no run, only entry 1 is scanned.
    const int first = run ? run->first : 1;
    const int last = run ? run->last : 1;
    // The run is scanned as far as the ordering goes: a run said to go
    // further, found by no entry before the ordering's end, is damage in the
    // index entry that starts the next run.
    const int found = files_.findInRun(first, std::min(last, recordCount_), text);
    if (found == 0 && run && last > recordCount_)
        throw IoError::pointsOutside(files_.indexes[files_.active].path(), run->entry + 2,
                                     IoError::Pointer::Position, last + 1,
                                     files_.ordering(files_.active).path(), recordCount_);
    return found;
}

int LocalityLookup::firstMatch(std::string_view text) {
    // No mode is loaded, so nothing can match.
    if (recordCount_ == 0)
        return 0;
    const std::optional<Run> run = keyRun(text);
    if (keyDecides(text.size()))
        return run ? run->first : (text.empty() ? 1 : 0);
    return scanRun(run, text);
}

std::vector<std::string> LocalityLookup::codesOf(int locality) const {
    std::vector<std::string> codes;
    // Without this check, entries of another data set would be matched against the numbers of the
    // open one.
    if (!files_.loc.isOpen() || !files_.loc.isFileAt(dataPath(LocalitaLoc)))
        return codes;
    RecordFile ordering;
    if (!ordering.open(dataPath(SearchModes[CapMode].orderingFile), TCapIndiceRec::Size))
        return codes;
    // Every entry is read, so a locality filed under several codes gets each of them in the file's
    // order.
    while (!ordering.eof()) {
        const TCapIndiceRec entry = TCapIndiceRec::decode(ordering.read());
        if (entry.Num == locality)
            codes.push_back(entry.Cap);
    }
    return codes;
}

std::vector<SuggestedLocality> LocalityLookup::suggest(std::string_view text, std::size_t limit) {
    std::vector<SuggestedLocality> found;
    RecordFile& loc = files_.loc;
    if (!loc.isOpen())
        return found;
    // Names alike in one province are one suggestion: more are asked for
    // than are kept.
    const std::vector<int> records = suggestRecords(loc, TLocalitaRec::LocField, text, limit * 2);
    // suggestRecords and the seeks below move the shared read position, so it is saved here and
    // put back at the end.
    const int position = loc.position();
    for (const int record : records) {
        if (found.size() == limit)
            break;
        loc.seek(record);
        const auto bytes = loc.read();
        SuggestedLocality locality{std::string(viewField(bytes, TLocalitaRec::LocField)),
                                   std::string(viewField(bytes, TLocalitaRec::PvField))};
        // A later duplicate is dropped, so each name and province keeps the place of its best
        // match.
        if (std::find(found.begin(), found.end(), locality) == found.end())
            found.push_back(std::move(locality));
    }
    loc.seek(position);
    return found;
}

} // namespace lumetra
