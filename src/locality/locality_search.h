#pragma once

#include "common/prefix_index.h"
#include "common/record_file.h"
#include "locality/locality_files.h"
#include "locality/search_modes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace lumetra {

// The rows of the last fill as plain data: entry i of each list belongs to
// row i.
struct LocalityRows {
    QStringList names;       // Loc
    QStringList provinces;   // Pv, the province's code
    QStringList codes;       // the postal code shown (LocalityEntry::cap)
    QStringList offices;     // Rec, the delivery office
    QStringList secondNames; // Bil, the second-language name
    QStringList notes;       // Note
    QList<int> localities;   // the 1-based localita.loc record of each row

    void clear();
    // The notes emptied and given `rows` empty entries, so that each row of a
    // window of that many has an empty note; the other lists stay.
    void resetNotes(int rows);
};

// The province table (cap.pv), in file order.
struct ProvinceTable {
    bool loaded = false; // cap.pv was there at start-up
    QStringList codes;
    QStringList names;

    // The name of the last province whose code begins with code; empty when
    // none does, and for an empty code.
    QString nameOf(const QString& code) const;
};

// A mode's files opened afresh beside those in use and its index read and
// checked, ready to become the mode in use; or the file that kept it from
// opening.
class PreparedMode {
public:
    enum Outcome { Ready, OrderingMissing, IndexMissing };
    Outcome outcome() const { return outcome_; }

private:
    friend class LocalitySearch;
    PreparedMode(ModeId mode, Outcome outcome) : mode_(mode), outcome_(outcome) {}

    ModeId mode_;
    Outcome outcome_;
    RecordFile ordering_; // postal-code and province modes
    RecordFile index_;
    RecordFile localities_; // open when the folder holds another localita.loc
    std::vector<std::string> keys_;
    std::vector<int> starts_;
    bool ascending_ = false;
};

// The locality search, with no window: the locality data files of the
// program's folder, the three search modes with their orderings and prefix
// indexes, the two-step search of a text (its key's run in the index, then
// the scan of that run), the fill of a page of rows from any position of the
// active ordering, and the province table. It holds the state of the search
// for the whole run of the program.
//
// A lookup without a window: openLocalities(), loadProvinces(), then
// prepareMode() and enterMode() for a mode; keyRun() and scanRun() find the
// first entry that a text begins (position 1-based, 0 for none), fill() reads
// the rows from there.
class LocalitySearch {
public:
    // folder: the program's folder, without a trailing '/'.
    explicit LocalitySearch(QString folder);

    const QString& folder() const { return folder_; }

    // Whether localita.loc is in the folder.
    bool hasLocalities() const;
    // Opens localita.loc, for the whole run; an IoError when it cannot.
    void openLocalities();
    // Reads the province table from cap.pv; false when there is no cap.pv.
    // A damaged cap.pv is an IoError.
    bool loadProvinces();
    const ProvinceTable& provinces() const { return provinces_; }

    // Opens a mode's ordering and index beside the files in use, which stay
    // as they are, and reads its index; also localita.loc when the folder
    // holds another one than the one open (a data set put in its place), so
    // that one set is never read through another's pointers. An IoError when
    // that localita.loc cannot be opened, or when the index ends before the
    // ordering does (it would leave the last entries unfound).
    PreparedMode prepareMode(ModeId mode);
    // The prepared mode becomes the mode in use, on its files, with no row
    // read yet.
    void enterMode(PreparedMode&& prepared);
    // Whether a file the mode in use reads has been written over since it
    // was opened.
    bool filesChanged() const { return files_.changed(); }
    // Closes every file and empties the index and the rows: no mode is
    // loaded until one is entered again.
    void forget();

    ModeId mode() const { return files_.active; }
    const SearchModeDef& modeDef() const { return SearchModes[files_.active]; }
    // Entries in the active ordering; 0 while no mode is loaded.
    int recordCount() const { return recordCount_; }
    // Records in localita.loc; 0 before it is opened.
    int localityCount() const { return files_.loc.recordCount(); }
    // The read position in the active ordering: just past the last entry of
    // the last fill.
    int topRecord() const { return topRecord_; }

    // Reads up to `count` entries of the active ordering from the 0-based
    // position `first` into the rows, in place of the last fill's; afterRow
    // runs after each row with the number of rows read so far. Returns that
    // number. An entry that leads outside localita.loc is an IoError, which
    // leaves the rows read before it.
    template <class AfterRow> int fill(int first, int count, AfterRow&& afterRow) {
        startFill(first);
        int filled = 0;
        while (filled < count && readRow()) {
            ++filled;
            afterRow(filled);
        }
        return filled;
    }
    int fill(int first, int count) {
        return fill(first, count, [](int) {});
    }
    const LocalityRows& rows() const { return rows_; }
    // The notes reset for a window of `rows` rows (LocalityRows::resetNotes).
    void resetNotes(int rows) { rows_.resetNotes(rows); }

    // Whether text differs from the text of the last search; it becomes the
    // last one.
    bool takeText(const QString& text);
    const QString& lastText() const { return lastText_; }
    // The run of the entries whose search field begins with text's key (its
    // first keyLength characters), its start checked against the ordering;
    // nothing when no key of the index begins so.
    std::optional<Run> keyRun(const QString& text) const;
    // Whether the key alone decides what text finds: every entry of the
    // key's run begins with text.
    bool keyDecides(const QString& text) const;
    // The 1-based position of the first entry of run (of entry 1 alone when
    // there is no run) whose search field text begins; 0 when none does. A
    // run said to go beyond the ordering's end in which no entry before the
    // end is found is an IoError on the index entry that starts the next run.
    int scanRun(const std::optional<Run>& run, const QString& text);

    // The 1-based position of the first entry whose search field begins with
    // text, found as the search box finds it (keyRun(), then scanRun() unless
    // the key decides); 0 when none does. An empty text begins every entry.
    int firstMatch(const QString& text);
    // Reads every entry whose search field begins with text into the rows, in
    // place of the last fill's: from firstMatch() on, up to the first entry
    // that text does not begin. Returns their number.
    int fillMatches(const QString& text);

private:
    // Empties the rows and puts the read position at `first`.
    void startFill(int first);
    // Reads the entry at the read position into the rows; false at the end
    // of the ordering, and for an entry whose search field does not begin
    // with prefix (Windows-1252), which is not taken.
    bool readRow(std::string_view prefix = {});
    // A data file of the program's folder, named through the folder's path:
    // once a rebuild has exchanged the folder for a new one, the path leads
    // into the new folder, where the working folder is still the old one.
    std::string dataPath(const char* file) const;

    QString folder_;
    LocalityFiles files_;
    int recordCount_ = 0;
    int topRecord_ = 0;
    // The active mode's prefix index (Windows-1252 keys, 1-based run starts).
    std::vector<std::string> indexKeys_;
    std::vector<int> indexStarts_;
    bool indexAscending_ = false; // the keys ascend, as a sound index's do
    ProvinceTable provinces_;
    LocalityRows rows_;
    QString lastText_;
};

} // namespace lumetra
