#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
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

// Reads RFC 4180 text from a stream one record at a time, holding no more
// than the record in hand: fields separated by commas (or by another
// separator, as spreadsheets in Italian save them with semicolons), records ending in CRLF or
// LF, double-quoted fields that may hold commas, line breaks and doubled
// quotes. Fields are kept as written (no trimming); a leading UTF-8 byte
// order mark is skipped. A record longer than MaxRecordBytes is a syntax
// error, so that no text, however large, is held whole.
class CsvReader {
public:
    static constexpr std::size_t MaxRecordBytes = 1 << 20;

    explicit CsvReader(std::istream& in, char separator = ',');

    // The next record, or nothing at the end of the text or at a syntax
    // error, which error() then gives.
    std::optional<CsvRow> next();
    const std::optional<CsvSyntaxError>& error() const { return error_; }
    // The line after the last record read.
    int line() const { return line_; }

private:
    static constexpr int End = std::char_traits<char>::eof();

    int peek() {
        if (next_ == end_ && !refill())
            return End;
        return static_cast<unsigned char>(*next_);
    }
    int get() {
        const int c = peek();
        if (c != End)
            ++next_;
        return c;
    }
    // Reads the next block of the stream into the buffer; false at its end.
    bool refill();
    bool take(char c);
    bool atFieldEnd();
    void fail(int line, std::string message);
    void append(std::string& value, char c);
    std::string field();
    // Appends to value the bytes of an unquoted field up to its end or a
    // quote, a block at a time.
    void plainRun(std::string& value);

    std::streambuf* in_;
    char separator_;
    // The bytes read from the stream and not yet taken: next_ to end_ in
    // buffer_, which holds one block.
    std::string buffer_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::size_t recordBytes_ = 0;
    int line_ = 1;
    std::optional<CsvSyntaxError> error_;
};

} // namespace lumetra::data
