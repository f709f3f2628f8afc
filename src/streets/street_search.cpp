#include "streets/street_search.h"

#include "common/data_files.h"
#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "common/street_row.h"
#include "common/suggestions.h"
#include "common/zone_cities.h"
#include "text/disk_text.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace lumetra {

void StreetRows::clear() {
    for (QStringList* list : {&streets, &designations, &provinces, &codes, &offices, &notes})
        list->clear();
}

namespace {

// The names of the cities' files in the zone folder.
std::vector<std::string> cityFileNames() {
    std::vector<std::string> names;
    for (const ZoneCity& city : ZoneCities)
        for (const char* ending : CityFileEndings)
            names.push_back(city.base + std::string(ending));
    return names;
}

} // namespace

StreetSearch::StreetSearch(const std::string& programFolder)
    : watch_({{programFolder, {ZoneFolder}}, {zoneFolder(programFolder), cityFileNames()}}) {}

void StreetSearch::open(const StreetPaths& paths, bool withCivicNumbers) {
    // What changes from now on is a change of the files opened below.
    opened_ = watch_.now();
    city_ = std::filesystem::path(paths.streets).stem().string();
    hasCivicNumbers_ = withCivicNumbers;
    streets_.openOrThrow(paths.streets, TViaRec::Size);
    index_.openOrThrow(paths.index, TChiaveRec::Size);
    if (hasCivicNumbers_)
        civicNumbers_.openOrThrow(paths.civici, TCivicoRec::Size);

    keysAscending_ = loadPrefixIndex(index_, keys_, starts_);
    // The index must be the street file's before anything is read through
    // it; a city of no streets and no keys is one of nothing to find.
    auto streetAt = [this](int position) {
        streets_.seek(position - 1);
        return std::string(viewField(streets_.read(), TViaRec::ViaField));
    };
    requireIndexFits(keys_, starts_, kKeyLength, streetAt, index_, streets_);
}

void StreetSearch::close() {
    streets_.close();
    index_.close();
    civicNumbers_.close();
    count_ = 0;
    rows_.clear();
}

void StreetSearch::forgetIndex() {
    keys_.clear();
    starts_.clear();
}

bool StreetSearch::filesChanged() {
    if (!streets_.isOpen())
        return false;
    if (!watch_.watching()) {
        for (const RecordFile* file : {&streets_, &index_, &civicNumbers_})
            if (file->isOpen() && (file->changed() || file->replaced()))
                return true;
        return false;
    }
    watch_.look();
    if (watch_.changedSince(opened_, 0, ZoneFolder))
        return true;
    for (const char* ending : CityFileEndings)
        if (watch_.changedSince(opened_, 1, city_ + ending))
            return true;
    return false;
}

void StreetSearch::readRow() {
    StreetRow street = ReadStreetRow(streets_, civicNumbers_, hasCivicNumbers_);
    rows_.streets << fromDisk(street.Via);
    rows_.designations << fromDisk(street.Denom);
    rows_.provinces << fromDisk(street.Pv);
    rows_.codes << fromDisk(street.Cap);
    rows_.offices << fromDisk(street.Uff);
    rows_.notes << fromDisk(street.Civ);
}

bool StreetSearch::takeText(const QString& text) {
    if (text == lastText_)
        return false;
    lastText_ = text;
    return true;
}

StreetRun StreetSearch::startSearch(const QString& text) {
    StreetRun run;
    topRecord_ = 1;
    if (auto found =
            findRun(keys_, starts_, toDisk(text.left(kKeyLength)), count_, keysAscending_)) {
        requireRunStart(*found, index_, streets_, IoError::Pointer::Record);
        run = {found->first, found->last, true};
        topRecord_ = run.first;
    }
    return run;
}

bool StreetSearch::scan(const StreetRun& run, const QString& text) {
    // A city of fewer than four streets is scanned no further than its end.
    const int to = std::min(run.last, count_);
    if (run.first > to)
        return false;
    const int at = streets_.findPrefix(run.first - 1, to, TViaRec::ViaField, toDisk(text));
    topRecord_ = at >= 0 ? at + 1 : 1;
    return at >= 0;
}

QStringList StreetSearch::suggest(const QString& text, std::size_t limit) {
    QStringList found;
    if (!streets_.isOpen())
        return found;
    // A name listed more than once (under two designations) is one
    // suggestion: more are asked for than are kept.
    const std::vector<int> records =
        suggestRecords(streets_, TViaRec::ViaField, toDisk(text), limit * 2);
    const int position = streets_.position();
    for (const int record : records) {
        if (static_cast<std::size_t>(found.size()) == limit)
            break;
        streets_.seek(record);
        const QString name = fromDisk(viewField(streets_.read(), TViaRec::ViaField));
        if (!found.contains(name))
            found << name;
    }
    streets_.seek(position);
    return found;
}

} // namespace lumetra
