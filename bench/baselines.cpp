/*
 * Two reference searches that fill the window through RowFill: begin empties it, then each add
 * appends one entry as the next row. FloorSearch binary-searches a sorted copy of the keys held in
 * memory. SqliteSearch loads the same entries into a table indexed on the search field and answers
 * each keystroke with one prepared range query. Both fall back to the first page when no field
 * begins with the text.
 */
#include "baselines.h"

#include "text/disk_text.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace lumetra::bench {
namespace {

// Every entry has six texts besides its search field: three cells and three
// lists in the main window, two cells and four lists in the street window.
constexpr int kValues = 6;

// True only when text is non-empty and a prefix of field; substr clamps, so a field shorter than
// text compares unequal. An empty text never matches, which sends both searches to the first page.
bool begins(std::string_view field, std::string_view text) {
    return !text.empty() && field.substr(0, text.size()) == text;
}

// SQLITE_DONE is accepted so that a finished insert step passes; any other failing code prints the
// connection's message and ends the process.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "SQLite: %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

void exec(sqlite3* db, const char* sql) {
    check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), sql);
}

void bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A zero-length blob, not NULL, for the empty text: it sorts before every
    // stored text.
    sqlite3_bind_blob(statement, index, bytes.empty() ? "" : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string_view column(sqlite3_stmt* statement, int index) {
    const void* bytes = sqlite3_column_blob(statement, index);
    return {static_cast<const char*>(bytes),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, index))};
}

// Above every stored text: the statement's upper bound, so that it gives the
// rows the window shows from the first match on, as many as it has rows.
const std::string kAboveAll(64, '\xFF');

} // namespace

RowFill::RowFill(StringGrid* grid, ScrollBar* bar, int cells, int lists)
    : grid_(grid), bar_(bar), cells_(cells), lists_(static_cast<std::size_t>(lists)) {}

// Must come before the first add of each fill: rows_ restarts at zero, so the next add writes row
// 0.
void RowFill::begin() {
    grid_->setRowCount(0);
    for (int col = 0; col < grid_->colCount(); ++col)
        grid_->setCell(col, 0, QString());
    for (QStringList& list : lists_)
        list.clear();
    rows_ = 0;
}

void RowFill::add(int pos, const std::string_view* values) {
    for (std::size_t l = 0; l < lists_.size(); ++l)
        lists_[l] << fromDisk(values[static_cast<std::size_t>(cells_) + l]);
    ++rows_;
    grid_->setRowCount(rows_);
    for (int c = 0; c < cells_; ++c)
        grid_->setCell(c, rows_ - 1, fromDisk(values[c]));
    // With consecutive positions the thumb stays two entries before the first row: a first row at
    // 10 gives 10-1-1 = 8, and a second row at 11 gives 11-2-1 = 8.
    bar_->setPosition(pos - rows_ - 1);
}

// Only a reference to the ordering is kept, so it must outlive the search; the copied keys must be
// sorted, as lower_bound requires.
FloorSearch::FloorSearch(const Ordering& ordering) : ordering_(ordering) {
    keys_.reserve(ordering.entries.size());
    for (const Entry& e : ordering.entries)
        keys_.push_back(e.key);
    if (!std::is_sorted(keys_.begin(), keys_.end()))
        throw std::logic_error("the floor's keys must be sorted");
}

void FloorSearch::keystroke(std::string_view text, RowFill& fill, int visibleRows) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), text);
    const auto n = static_cast<int>(keys_.size());
    // lower_bound gives the first key not below the text, and it counts only if it also begins
    // with the text. With keys ABC, BCD, BCE, the text BC starts at 1, while BB lands on BCD,
    // which is no prefix match, so start is 0.
    int start = it != keys_.end() && begins(*it, text) ? static_cast<int>(it - keys_.begin()) : 0;
    fill.begin();
    std::array<std::string_view, kValues> views;
    for (int pos = start; pos < n && pos - start < visibleRows; ++pos) {
        const auto& values = ordering_.entries[static_cast<std::size_t>(pos)].values;
        std::copy(values.begin(), values.end(), views.begin());
        fill.add(pos, views.data());
    }
}

SqliteSearch::SqliteSearch(const Ordering& ordering, const std::filesystem::path& file,
                           int visibleRows)
    : values_(ordering.cells + ordering.lists) {
    if (values_ != kValues)
        throw std::logic_error("an entry has six texts besides its search field");
    if (!file.empty())
        std::filesystem::remove(file);
    check(nullptr, sqlite3_open(file.empty() ? ":memory:" : file.c_str(), &db_), "open");
    exec(db_, "CREATE TABLE entries(pos INTEGER PRIMARY KEY, loc BLOB, v0 BLOB, v1 BLOB, v2 "
              "BLOB, v3 BLOB, v4 BLOB, v5 BLOB)");
    // All inserts share one transaction, and the index and ANALYZE come after the load, so the
    // index is built once over the full table and the planner has statistics.
    exec(db_, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    check(db_,
          sqlite3_prepare_v2(db_, "INSERT INTO entries VALUES(?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert,
                             nullptr),
          "prepare insert");
    for (std::size_t pos = 0; pos < ordering.entries.size(); ++pos) {
        const Entry& e = ordering.entries[pos];
        sqlite3_bind_int(insert, 1, static_cast<int>(pos));
        bindBytes(insert, 2, e.key);
        for (int v = 0; v < kValues; ++v)
            bindBytes(insert, v + 3, e.values[static_cast<std::size_t>(v)]);
        check(db_, sqlite3_step(insert), "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db_, "COMMIT");
    exec(db_, "CREATE INDEX entries_loc ON entries(loc)");
    exec(db_, "ANALYZE");
    // Prepared once; ?2 and ?3 are bound here and survive each sqlite3_reset, so show rebinds only
    // ?1.
    check(db_, sqlite3_prepare_v3(db_, query(), -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr),
          "prepare select");
    bindBytes(select_, 2, kAboveAll);
    sqlite3_bind_int(select_, 3, visibleRows);
}

SqliteSearch::~SqliteSearch() {
    sqlite3_finalize(select_);
    sqlite3_close(db_);
}

const char* SqliteSearch::query() {
    return "SELECT pos, loc, v0, v1, v2, v3, v4, v5 FROM entries WHERE loc >= ?1 AND loc < ?2 "
           "ORDER BY loc LIMIT ?3";
}

int SqliteSearch::show(std::string_view from, std::string_view text, RowFill& fill) {
    sqlite3_reset(select_);
    bindBytes(select_, 1, from);
    // No row, or a first row that a non-empty text does not begin, returns 0 before begin, so the
    // grid keeps its previous fill for keystroke to replace.
    if (sqlite3_step(select_) != SQLITE_ROW)
        return 0;
    if (!text.empty() && !begins(column(select_, 1), text))
        return 0;
    fill.begin();
    std::array<std::string_view, kValues> views;
    do {
        for (int v = 0; v < kValues; ++v)
            views[static_cast<std::size_t>(v)] = column(select_, v + 2);
        fill.add(sqlite3_column_int(select_, 0), views.data());
    } while (sqlite3_step(select_) == SQLITE_ROW);
    return fill.rows();
}

void SqliteSearch::keystroke(std::string_view text, RowFill& fill, int) {
    // An empty box, or a text no field begins with, shows the first page: the empty from binds the
    // zero-length blob, which sorts first, and the empty text skips the prefix test. The row limit
    // was bound at construction, so the last argument is not read.
    if (text.empty() || show(text, text, fill) == 0)
        show({}, {}, fill);
}

} // namespace lumetra::bench
