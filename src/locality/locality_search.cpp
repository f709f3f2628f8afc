#include "locality/locality_search.h"

#include "common/io_error.h"
#include "common/records.h"
#include "search_ui/disk_text.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace lumetra {
namespace {

const char* const kLocalities = "localita.loc";
const char* const kProvinces = "cap.pv";

void openOrFail(RecordFile& file, const std::string& path, int recordSize) {
    if (!file.open(path, recordSize))
        throw IoError(path, "impossibile aprire il file");
}

} // namespace

void LocalityRows::clear() {
    for (QStringList* list : {&names, &provinces, &codes, &offices, &secondNames, &notes})
        list->clear();
    localities.clear();
}

void LocalityRows::resetNotes(int rows) {
    notes.clear();
    for (int i = 0; i < rows; ++i)
        notes << QString();
}

QString ProvinceTable::nameOf(const QString& code) const {
    QString name;
    // Every entry is tested: the last one whose code begins with the text wins.
    for (int i = 0; i < codes.size(); ++i)
        if (!code.isEmpty() && codes[i].startsWith(code))
            name = names[i];
    return name;
}

LocalitySearch::LocalitySearch(QString folder) : folder_(std::move(folder)) {}

std::string LocalitySearch::dataPath(const char* file) const {
    return (folder_ + '/' + file).toStdString();
}

bool LocalitySearch::hasLocalities() const {
    return QFileInfo::exists(QString::fromStdString(dataPath(kLocalities)));
}

void LocalitySearch::openLocalities() {
    openOrFail(files_.loc, dataPath(kLocalities), TLocalitaRec::Size);
}

bool LocalitySearch::loadProvinces() {
    const std::string path = dataPath(kProvinces);
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return false;
    provinces_.loaded = true;
    RecordFile file;
    openOrFail(file, path, TProvinciaRec::Size);
    while (!file.eof()) {
        auto rec = TProvinciaRec::decode(file.read());
        provinces_.codes << fromDisk(rec.Pv);
        provinces_.names << fromDisk(rec.Nome);
    }
    return true;
}

PreparedMode LocalitySearch::prepareMode(ModeId mode) {
    const SearchModeDef& def = SearchModes[mode];
    PreparedMode prepared(mode, PreparedMode::Ready);
    if (def.orderingFile &&
        !prepared.ordering_.open(dataPath(def.orderingFile), def.orderingRecordSize))
        return {mode, PreparedMode::OrderingMissing};
    if (!prepared.index_.open(dataPath(def.indexFile), TChiaveRec::Size))
        return {mode, PreparedMode::IndexMissing};
    const std::string locPath = dataPath(kLocalities);
    if (!files_.loc.isFileAt(locPath))
        openOrFail(prepared.localities_, locPath, TLocalitaRec::Size);
    RecordFile& localities = prepared.localities_.isOpen() ? prepared.localities_ : files_.loc;
    RecordFile& ordering = def.orderingFile ? prepared.ordering_ : localities;
    prepared.ascending_ = loadPrefixIndex(prepared.index_, prepared.keys_, prepared.starts_);
    if (!prepared.keys_.empty() && ordering.recordCount() > 0)
        requireIndexCovers(prepared.keys_, lastSearchField(mode, ordering, localities),
                           static_cast<std::size_t>(def.keyLength), prepared.index_, ordering);
    return prepared;
}

void LocalitySearch::enterMode(PreparedMode&& prepared) {
    const ModeId mode = prepared.mode_;
    if (prepared.localities_.isOpen())
        files_.loc = std::move(prepared.localities_);
    if (SearchModes[mode].orderingFile)
        files_.orderings[mode] = std::move(prepared.ordering_);
    files_.indexes[mode] = std::move(prepared.index_);
    files_.active = mode;
    recordCount_ = files_.ordering(mode).recordCount();
    indexKeys_ = std::move(prepared.keys_);
    indexStarts_ = std::move(prepared.starts_);
    indexAscending_ = prepared.ascending_;
}

void LocalitySearch::forget() {
    files_.close();
    recordCount_ = 0;
    topRecord_ = 0;
    indexKeys_.clear();
    indexStarts_.clear();
    rows_.clear();
}

void LocalitySearch::startFill(int first) {
    rows_.clear();
    topRecord_ = first;
    files_.seek(first);
}

bool LocalitySearch::readRow(std::string_view prefix) {
    if (topRecord_ >= recordCount_)
        return false;
    const LocalityEntry entry = files_.readNext();
    if (!prefix.empty() && !beginsWith(entry.searchField, prefix))
        return false;
    const auto rec = entry.record;
    ++topRecord_;
    rows_.names << fromDisk(viewField(rec, TLocalitaRec::LocField));
    rows_.provinces << fromDisk(viewField(rec, TLocalitaRec::PvField));
    rows_.codes << fromDisk(entry.cap);
    rows_.offices << fromDisk(viewField(rec, TLocalitaRec::RecField));
    rows_.secondNames << fromDisk(viewField(rec, TLocalitaRec::BilField));
    rows_.notes << fromDisk(viewField(rec, TLocalitaRec::NoteField));
    rows_.localities << entry.locality;
    return true;
}

bool LocalitySearch::takeText(const QString& text) {
    if (text == lastText_)
        return false;
    lastText_ = text;
    return true;
}

std::optional<Run> LocalitySearch::keyRun(const QString& text) const {
    auto run = findRun(indexKeys_, indexStarts_, toDisk(text.left(modeDef().keyLength)),
                       recordCount_, indexAscending_);
    if (run)
        requireRunStart(*run, files_.indexes[files_.active], files_.ordering(files_.active),
                        IoError::Pointer::Position);
    return run;
}

bool LocalitySearch::keyDecides(const QString& text) const {
    return text.size() <= modeDef().keyLength || modeDef().keyAlone;
}

int LocalitySearch::scanRun(const std::optional<Run>& run, const QString& text) {
    const int first = run ? run->first : 1;
    const int last = run ? run->last : 1;
    // The run is scanned as far as the ordering goes: a run said to go
    // further, found by no entry before the ordering's end, is damage in the
    // index entry that starts the next run.
    const int found = files_.findInRun(first, std::min(last, recordCount_), toDisk(text));
    if (found == 0 && run && last > recordCount_)
        throw IoError::pointsOutside(files_.indexes[files_.active].path(), run->entry + 2,
                                     IoError::Pointer::Position, last + 1,
                                     files_.ordering(files_.active).path(), recordCount_);
    return found;
}

int LocalitySearch::firstMatch(const QString& text) {
    if (recordCount_ == 0)
        return 0;
    const std::optional<Run> run = keyRun(text);
    if (keyDecides(text))
        return run ? run->first : (text.isEmpty() ? 1 : 0);
    return scanRun(run, text);
}

int LocalitySearch::fillMatches(const QString& text) {
    const int first = firstMatch(text);
    startFill(std::max(first - 1, 0));
    if (first == 0)
        return 0;
    const std::string prefix = toDisk(text);
    int filled = 0;
    while (readRow(prefix))
        ++filled;
    return filled;
}

} // namespace lumetra
