#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra::data {

// One record of a CSV text and the line it starts on (1-based).
struct CsvRow {
    int line;
    std::vector<std::string> fields;
};

struct CsvSyntaxError {
    int line;
    std::string message;
};

struct CsvTable {
    std::vector<CsvRow> rows; // the header row included
    int endLine = 1;          // the line after the last record
    std::optional<CsvSyntaxError> error;
};

// Splits RFC 4180 text: comma-separated fields, records ending in CRLF or LF,
// double-quoted fields that may hold commas, line breaks and doubled quotes.
// Fields are kept as written (no trimming); a leading UTF-8 byte order mark is
// skipped. On a syntax error the rows before it are kept and `error` says
// where.
CsvTable parseCsv(std::string_view text);

} // namespace lumetra::data
