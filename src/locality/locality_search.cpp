/*
 * Wraps LocalityLookup for Qt code: each text goes to it through toDisk(), and each field read
 * back comes through fromDisk(). It keeps the rows of the last fill, the read position topRecord_,
 * the text of the last search and the province table read from cap.pv. A fill calls startFill()
 * once and then readRow() for each row, which is what the template fill() in the header does.
 * topRecord_ mirrors the lookup's read position so that readRow() can stop at recordCount().
 */
#include "locality/locality_search.h"

#include "common/data_files.h"
#include "common/records.h"
#include "text/disk_text.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace lumetra {
namespace {

// The codes a note lists after "CAP", as the data builder writes the codes of
// a comune that has several where they fit ("CAP 47121 47122"); none for any
// other note, a range of codes ("CAP DA 00118 A 00199") among them.
QStringList listedCodes(const QString& note) {
    // Empty parts are skipped, and the size check runs before takeFirst(), so a note with no code
    // after "CAP" gives nothing. For "CAP 47121 47122" the words left are {"47121", "47122"}. For
    // "CAP DA 00118 A 00199", "DA" is not five digits, so the list is empty.
    QStringList words = note.split(' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || words.takeFirst() != "CAP")
        return {};
    for (const QString& word : words) {
        const bool code = word.size() == 5 && std::all_of(word.begin(), word.end(), [](QChar c) {
                              return c >= '0' && c <= '9';
                          });
        if (!code)
            return {};
    }
    return words;
}

} // namespace

void LocalityRows::clear() {
    // The six string lists are cleared through pointers in one loop; localities holds ints, so it
    // is cleared on its own.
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
    // There is no break. With codes {"MI", "MB"}, nameOf("M") returns the name of "MB".
    QString name;
    // Every entry is tested: the last one whose code begins with the text wins.
    for (int i = 0; i < codes.size(); ++i)
        if (!code.isEmpty() && codes[i].startsWith(code))
            name = names[i];
    return name;
}

LocalitySearch::LocalitySearch(QString folder)
    : folder_(std::move(folder)), lookup_(folder_.toStdString()) {
    lookup_.watchFiles();
}

bool LocalitySearch::hasLocalities() const {
    return lookup_.hasLocalities();
}

void LocalitySearch::openLocalities() {
    lookup_.openLocalities();
}

bool LocalitySearch::loadProvinces() {
    const std::string path = lookup_.dataPath(CapPv);
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return false;
    // This is set as soon as the file exists, before any record is read.
    provinces_.loaded = true;
    RecordFile file;
    file.openOrThrow(path, TProvinciaRec::Size);
    while (!file.eof()) {
        auto rec = TProvinciaRec::decode(file.read());
        provinces_.codes << fromDisk(rec.Pv);
        provinces_.names << fromDisk(rec.Nome);
    }
    return true;
}

PreparedMode LocalitySearch::prepareMode(ModeId mode) {
    return lookup_.prepareMode(mode);
}

void LocalitySearch::enterMode(PreparedMode&& prepared) {
    lookup_.enterMode(std::move(prepared));
}

void LocalitySearch::forget() {
    lookup_.forget();
    // Resetting this makes topRecord() report 0 while no mode is loaded.
    topRecord_ = 0;
    rows_.clear();
}

void LocalitySearch::startFill(int first) {
    rows_.clear();
    // Both positions must agree: readRow() counts from topRecord_, while the lookup reads from the
    // seek.
    topRecord_ = first;
    lookup_.seek(first);
}

bool LocalitySearch::readRow() {
    if (topRecord_ >= lookup_.recordCount())
        return false;
    const LocalityEntry entry = lookup_.readNext();
    const auto rec = entry.record;
    // The count goes up only after a successful read, so it ends just past the last entry read.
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

QString LocalitySearch::codesOf(int row) const {
    if (row < 0 || row >= rows_.localities.size())
        return {};
    // Codes come in this order: the code the row shows, then the lookup's codes for its locality
    // number, then the codes its note lists.
    if (!rows_.codes[row].isEmpty())
        return rows_.codes[row];
    QStringList codes;
    for (const std::string& code : lookup_.codesOf(rows_.localities[row]))
        codes << fromDisk(code);
    if (codes.isEmpty())
        codes = listedCodes(rows_.notes.value(row));
    return codes.join(' ');
}

bool LocalitySearch::takeText(const QString& text) {
    // An unchanged text returns false and leaves lastText_ as it is.
    if (text == lastText_)
        return false;
    lastText_ = text;
    return true;
}

std::optional<Run> LocalitySearch::keyRun(const QString& text) const {
    return lookup_.keyRun(toDisk(text));
}

bool LocalitySearch::keyDecides(const QString& text) const {
    // Only the text's length is passed; the lookup decides from it and the mode's key length.
    return lookup_.keyDecides(static_cast<std::size_t>(text.size()));
}

int LocalitySearch::scanRun(const std::optional<Run>& run, const QString& text) {
    return lookup_.scanRun(run, toDisk(text));
}

std::vector<LocalitySuggestion> LocalitySearch::suggest(const QString& text, std::size_t limit) {
    std::vector<LocalitySuggestion> found;
    for (const SuggestedLocality& locality : lookup_.suggest(toDisk(text), limit))
        found.push_back({fromDisk(locality.name), fromDisk(locality.province)});
    return found;
}

} // namespace lumetra
