#pragma once

#include "locality/locality_lookup.h"
#include "locality/search_modes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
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
    QList<int> localities;   // the 1-based number of its locality record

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

// A locality a failed search probably meant: its name and its province's
// code.
struct LocalitySuggestion {
    QString name;
    QString province;
};

// The locality search, with no window: the locality data files of the
// program's folder, the three search modes with their orderings and prefix
// indexes, the two-step search of a text (its key's run in the index, then
// the scan of that run: LocalityLookup's, on the text's Windows-1252 bytes),
// the fill of a page of rows from any position of the active ordering, and
// the province table. It holds the state of the search for the whole run of
// the program.
//
// A lookup without a window: openLocalities(), loadProvinces(), then
// prepareMode() and enterMode() for a mode; keyRun() and scanRun() find the
// first entry that a text begins (position 1-based, 0 for none), fill() reads
// the rows from there.
class LocalitySearch {
public:
    // folder: the program's folder, without a trailing '/'. Its data files
    // are watched from now on.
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
    // that localita.loc cannot be opened, and when the files do not belong
    // together or are not whole (LocalityLookup::prepareMode).
    PreparedMode prepareMode(ModeId mode);
    // The prepared mode becomes the mode in use, on its files, with no row
    // read yet.
    void enterMode(PreparedMode&& prepared);
    // Whether a file the mode in use reads has changed since it was opened,
    // written over or replaced (LocalityLookup::filesChanged): one look at
    // the system's events of the folder, which the search watches.
    bool filesChanged() { return lookup_.filesChanged(); }
    // Closes every file and empties the index and the rows: no mode is
    // loaded until one is entered again.
    void forget();

    ModeId mode() const { return lookup_.mode(); }
    const SearchModeDef& modeDef() const { return lookup_.modeDef(); }
    // Entries in the active ordering; 0 while no mode is loaded.
    int recordCount() const { return lookup_.recordCount(); }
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
    // The postal codes of a row, separated by spaces: the code it shows;
    // for a comune with several codes, which shows none, every code it is
    // found under in postal-code mode; for another name of such a comune,
    // which that mode does not list, the codes its notes list ("CAP 61121
    // 61122"). Empty for a row without any, and beyond the rows.
    QString codesOf(int row) const;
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

    // What a text that finds nothing probably meant (common/suggestions.h):
    // the localities of localita.loc whose names are closest to it, best
    // first, each name and province once, at most `limit`; none while
    // localita.loc is not open. The read positions stay where they were.
    std::vector<LocalitySuggestion> suggest(const QString& text, std::size_t limit);

private:
    // Empties the rows and puts the read position at `first`.
    void startFill(int first);
    // Reads the entry at the read position into the rows; false at the end
    // of the ordering.
    bool readRow();

    QString folder_;
    LocalityLookup lookup_;
    int topRecord_ = 0;
    ProvinceTable provinces_;
    LocalityRows rows_;
    QString lastText_;
};

} // namespace lumetra
