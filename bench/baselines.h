#pragma once

#include <QStringList>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumetra {

class ScrollBar;
class StringGrid;

namespace bench {

// One entry of an ordering as a window shows it (Windows-1252 bytes): the
// search field, then the grid's cells, then the texts of the per-row lists.
struct Entry {
    std::string key;
    std::vector<std::string> values;
};

// An ordering held in memory, in the order of its file.
struct Ordering {
    int cells = 0; // values [0, cells) go to the grid, the rest to the row lists
    int lists = 0;
    std::vector<Entry> entries;
};

// The fill the search windows do, onto the program's own grid and scroll
// bar: the grid emptied, then per row its texts converted for the screen,
// the row count raised, the cells set and the thumb placed two entries before
// the first row. The comparisons fill through it, so that they and the
// program pay for the same screen updates.
class RowFill {
public:
    RowFill(StringGrid* grid, ScrollBar* bar, int cells, int lists);

    void begin();
    // The entry at 0-based position pos of the ordering, as the next row.
    void add(int pos, const std::string_view* values);
    int rows() const { return rows_; }

private:
    StringGrid* grid_;
    ScrollBar* bar_;
    int cells_;
    std::vector<QStringList> lists_;
    int rows_ = 0;
};

// A search over an ordering: the window moves to the first entry whose search
// field begins with the text, or to the first page when none does.
class Search {
public:
    virtual ~Search() = default;
    virtual void keystroke(std::string_view text, RowFill& fill, int visibleRows) = 0;
};

// The floor: a sorted std::vector<std::string> in memory and lower_bound.
class FloorSearch : public Search {
public:
    explicit FloorSearch(const Ordering& ordering);
    void keystroke(std::string_view text, RowFill& fill, int visibleRows) override;

private:
    const Ordering& ordering_;
    std::vector<std::string> keys_;
};

// SQLite, on disk (a file) or in memory, with an index on the search field
// and its statement prepared once and reused.
class SqliteSearch : public Search {
public:
    // An empty file: the database lives in memory.
    SqliteSearch(const Ordering& ordering, const std::filesystem::path& file, int visibleRows);
    ~SqliteSearch() override;
    SqliteSearch(const SqliteSearch&) = delete;
    SqliteSearch& operator=(const SqliteSearch&) = delete;

    void keystroke(std::string_view text, RowFill& fill, int visibleRows) override;
    static const char* query();

private:
    // Runs the statement from `from` on; gives the rows it filled.
    int show(std::string_view from, std::string_view text, RowFill& fill);

    int values_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

} // namespace bench
} // namespace lumetra
