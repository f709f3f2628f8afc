// The CSV reader over any text: it ends, reports lines inside the text, and
// what it read, written back by the CSV writer, reads the same again.
#include "common/csv_reader.h"
#include "common/csv_writer.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <sstream>

using namespace lumetra;

namespace {

// Holds one pass of the reader: the rows, the syntax error it stopped on if any, and the line it
// had reached.
struct Table {
    std::vector<CsvRow> rows;
    std::optional<CsvSyntaxError> error;
    int endLine;
};

Table read(const std::string& text) {
    std::istringstream in(text);
    CsvReader reader(in);
    Table table;
    // The error and the line are taken only after next() returns nothing, so they describe where
    // the reader stopped.
    while (auto row = reader.next())
        table.rows.push_back(std::move(*row));
    table.error = reader.error();
    table.endLine = reader.line();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto table = read(text);
    const int lines = 2 + static_cast<int>(std::count(text.begin(), text.end(), '\n') +
                                           std::count(text.begin(), text.end(), '\r'));
    if (table.endLine > lines || (table.error && table.error->line > lines))
        fuzz::fail("a line number beyond the text");
    // Only text that reads without an error has to survive the round trip.
    if (table.error)
        return 0;

    std::string written;
    for (const auto& row : table.rows)
        written += csvLine(row.fields) + "\n";
    auto again = read(written);
    if (again.error || again.rows.size() != table.rows.size())
        fuzz::fail("the written table does not read back");
    // Only the fields are compared, because the line numbers of the two texts differ.
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (again.rows[i].fields != table.rows[i].fields)
            fuzz::fail("row " + std::to_string(i + 1) + " reads back differently");
    return 0;
}
