#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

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
// order mark is skipped. A record longer than MaxRecordBytes, every byte of
// it counted (separators, quotes and line ends too), or of more than
// MaxFields fields is a syntax error, so that no text, however large, is held
// whole, and no record costs more than a few megabytes however it is made.
// A stream that cannot be read is a read error, not an exception.
class CsvReader {
public:
    static constexpr std::size_t MaxRecordBytes = 1 << 20;
    // As many columns as a spreadsheet holds.
    static constexpr std::size_t MaxFields = 16384;

    explicit CsvReader(std::istream& in, char separator = ',');

    // The bytes read from the stream and not yet taken: before the first
    // record, the text's first block (64 KiB, or the whole text when it is
    // shorter) without its byte order mark, from which a caller may learn
    // the text's form before reading it, also from a pipe, which cannot go
    // back.
    std::string_view lookahead() const { return {next_, end_}; }
    // Whether the text began with a byte order mark.
    bool byteOrderMark() const { return byteOrderMark_; }
    // The separator of the records from the next one on.
    void setSeparator(char separator) { separator_ = separator; }

    // The next record, or nothing at the end of the text, at a syntax error,
    // which error() then gives, or when the stream cannot be read, which
    // readError() then gives.
    std::optional<CsvRow> next();
    const std::optional<CsvSyntaxError>& error() const { return error_; }
    // The system's error number of a read that failed (EIO, EISDIR, ...).
    const std::optional<int>& readError() const { return readError_; }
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
        if (c != End) {
            ++next_;
            count(1);
        }
        return c;
    }
    // Reads the next block of the stream into the buffer; false at its end
    // and when it cannot be read.
    bool refill();
    // Counts bytes taken into the record in hand; a syntax error beyond
    // MaxRecordBytes.
    void count(std::size_t bytes);
    bool take(char c);
    bool atFieldEnd();
    void fail(int line, std::string message);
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
    bool byteOrderMark_ = false;
    int line_ = 1;
    std::optional<CsvSyntaxError> error_;
    std::optional<int> readError_;
};

} // namespace lumetra
