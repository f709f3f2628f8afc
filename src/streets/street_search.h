#pragma once

#include "common/folder_watch.h"
#include "common/record_file.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace lumetra {

struct StreetPaths;

// The rows of the last read as plain data: entry i of each list belongs to
// row i.
struct StreetRows {
    QStringList streets;      // Via
    QStringList designations; // Denom, the urban designation
    QStringList provinces;    // Pv
    QStringList codes;        // Cap
    QStringList offices;      // Uff, the delivery office
    QStringList notes;        // the civic-numbers text; empty for a street without one

    void clear();
};

// Where a street search starts: the run of the streets under the search
// text's key (1-based), or the first four streets when no key begins the
// text.
struct StreetRun {
    int first = 1;
    int last = 4;
    bool keyFound = false;
};

// The street search, with no window: the chosen city's street file, prefix
// index and civic-numbers file, the two-step search of a text (its key's run,
// then the scan of that run) and the reads of the rows. It holds the state of
// the street search for the whole run of the program: the chosen city's files
// stay open after the street window closes.
class StreetSearch {
public:
    // The characters of a street name that make its key.
    static constexpr int kKeyLength = 3;

    // programFolder: the program's folder, without a trailing '/'. The
    // cities' files in its zone folder are watched from now on.
    explicit StreetSearch(const std::string& programFolder);

    // Opens a city's files (the civic-numbers file only withCivicNumbers) in
    // place of the chosen city's and reads its index. An IoError when one
    // cannot be read, and when the index and the street file do not belong
    // together or are not whole: one of them empty and the other not, runs
    // that are not the street file's (requireIndexFits), an index that ends
    // before the street file does (it would leave the last streets unfound).
    void open(const StreetPaths& paths, bool withCivicNumbers);
    // Closes the chosen city's files and empties the rows.
    void close();
    // Empties the index, as each choice of a city does first.
    void forgetIndex();
    bool isOpen() const { return streets_.isOpen(); }
    // Whether one of the chosen city's files has changed since it was
    // opened: written over in place, or replaced by another under its name,
    // also with the zone folder or the program's folder; a civic-numbers file
    // that has come since counts too. One look at the system's events
    // (FolderWatch); where the system gives none, a look at each file and
    // its path.
    bool filesChanged();

    // Whether the city's streets have civic-numbers texts.
    bool hasCivicNumbers() const { return hasCivicNumbers_; }
    // Streets of the chosen city; 0 before one is read.
    int count() const { return count_; }
    // The street search's position in the street file.
    int topRecord() const { return topRecord_; }
    // The street file's read position.
    int filePosition() const { return streets_.position(); }

    // The city's first page: up to visibleRows + 1 streets read into the
    // rows, of which the last stays unshown; the street file goes back to it,
    // the first street not shown. A city of visibleRows streets or fewer gives
    // them all, and the file stays at its end. afterRow runs after each row
    // with its 0-based number.
    template <class AfterRow> void readFirstPage(int visibleRows, AfterRow&& afterRow) {
        topRecord_ = 0;
        rows_.clear();
        streets_.seek(0);
        for (int row = 0; !streets_.eof() && row <= visibleRows; ++row) {
            readRow();
            afterRow(row);
            ++topRecord_;
        }
        if (topRecord_ > visibleRows)
            streets_.seek(topRecord_ - 1);
        count_ = streets_.recordCount();
    }
    // Up to `count` streets from record `first` (0-based), stopping at the end
    // of the file, in place of the rows. Returns the rows read.
    template <class AfterRow> int readPage(int first, int count, AfterRow&& afterRow) {
        rows_.clear();
        topRecord_ = first;
        streets_.seek(first);
        int rows = 0;
        while (rows < count && topRecord_ < count_) {
            ++topRecord_;
            readRow();
            afterRow(rows);
            ++rows;
        }
        return rows;
    }
    const StreetRows& rows() const { return rows_; }

    // Whether text differs from the text of the last search; it becomes the
    // last one.
    bool takeText(const QString& text);
    const QString& lastText() const { return lastText_; }
    // The run of text's key (its start checked against the street file) and
    // the search position at its first street; at street 1 when no key begins
    // the text, also in an index of no keys.
    StreetRun startSearch(const QString& text);
    // Scans the run, no further than the city's end, for the first street
    // that text begins, and puts the search position there (at street 1 when
    // there is none). Whether one was found.
    bool scan(const StreetRun& run, const QString& text);
    // What a text that finds nothing probably meant (common/suggestions.h):
    // the names of the chosen city's streets closest to it, best first, each
    // once, at most `limit`; none while no city is open. The street file's
    // read position stays where it was.
    QStringList suggest(const QString& text, std::size_t limit);

private:
    // Reads the street at the street file's position into the rows.
    void readRow();

    FolderWatch watch_; // the program's folder (its zone) and the zone folder
    FolderWatch::Moment opened_ = 0;
    std::string city_; // the chosen city's base name
    RecordFile streets_;
    RecordFile index_;
    RecordFile civicNumbers_;
    bool hasCivicNumbers_ = false;
    // The chosen city's index (Windows-1252 keys, 1-based run starts).
    std::vector<std::string> keys_;
    std::vector<int> starts_;
    bool keysAscending_ = false; // the keys ascend, as a sound index's do
    int count_ = 0;
    int topRecord_ = 0;
    StreetRows rows_;
    QString lastText_;
};

} // namespace lumetra
