/*
 * Reads CSV records from a stream buffer in 64 KiB blocks, so only one block and the record in
 * hand are held. next() collects fields with field(), which handles quoted text itself and passes
 * unquoted text to plainRun(). peek() and get() refill the block whenever it runs out.
 * recordBytes_ counts the bytes of the current record and is reset for each one. The first syntax
 * error is kept and ends reading: every later next() returns nothing.
 */
#include "data/csv_reader.h"

namespace lumetra::data {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The size of buffer_, and the most that one refill() asks of the stream.
constexpr std::size_t BlockBytes = std::size_t{64} * 1024;

} // namespace

CsvReader::CsvReader(std::istream& in, char separator)
    : in_(in.rdbuf()), separator_(separator), buffer_(BlockBytes, '\0') {
    // The mark is skipped when the first block begins with it; a block
    // holds it whole unless the stream ends before.
    if (refill() && std::string_view(next_, end_).starts_with(ByteOrderMark))
        next_ += ByteOrderMark.size();
}

bool CsvReader::refill() {
    std::size_t filled = 0;
    // A stream may give less than asked before its end: read until the
    // block is full or nothing comes.
    while (filled < buffer_.size()) {
        // Reading the stream buffer directly leaves the istream's state flags untouched; a short
        // or zero count is the only signal of the end.
        const std::streamsize got = in_->sgetn(
            buffer_.data() + filled, static_cast<std::streamsize>(buffer_.size() - filled));
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    next_ = buffer_.data();
    end_ = next_ + filled;
    return filled > 0;
}

bool CsvReader::take(char c) {
    // peek() gives bytes as 0 to 255 or End, so the wanted char is converted the same way, or a
    // separator above 0x7F would never match on a signed char.
    if (peek() != static_cast<unsigned char>(c))
        return false;
    get();
    return true;
}

bool CsvReader::atFieldEnd() {
    int c = peek();
    return c == End || c == static_cast<unsigned char>(separator_) || c == '\n' || c == '\r';
}

void CsvReader::fail(int line, std::string message) {
    // Only the first error is kept, so a later check, such as the one after the closing quote,
    // cannot replace the cause already recorded.
    if (!error_)
        error_ = CsvSyntaxError{line, std::move(message)};
}

void CsvReader::append(std::string& value, char c) {
    // The count runs over every field of the record and is reset by next(), so the 1,048,577th
    // byte of a record fails wherever it falls.
    if (++recordBytes_ > MaxRecordBytes) {
        fail(line_, "un record più lungo di " + std::to_string(MaxRecordBytes) + " byte");
        return;
    }
    value += c;
}

std::optional<CsvRow> CsvReader::next() {
    if (error_ || peek() == End)
        return std::nullopt;
    recordBytes_ = 0;
    CsvRow row{line_, {}};
    // An empty line still gives one empty field, because plainRun() reads nothing and field()
    // returns an empty string; "a,b" gives two fields.
    do
        row.fields.push_back(field());
    while (!error_ && take(separator_));
    if (error_)
        return std::nullopt;
    // A CRLF, a lone CR or a lone LF each end the record, and the end of the text ends it too.
    take('\r');
    take('\n');
    ++line_;
    return row;
}

std::string CsvReader::field() {
    std::string value;
    if (take('"')) {
        const int openLine = line_;
        for (;;) {
            int c = get();
            if (c == End) {
                fail(openLine, "campo tra virgolette senza le virgolette di chiusura");
                return value;
            }
            // A doubled quote adds one quote and reading goes on; a single quote closes the field.
            if (c == '"' && !take('"'))
                break;
            // A line break inside quotes moves line_ on, so the next record's line stays right;
            // openLine keeps the line where an unclosed field began.
            if (c == '\n')
                ++line_;
            append(value, static_cast<char>(c));
            if (error_)
                return value;
        }
        // Only a separator, a line end or the end of the text may follow the closing quote: "ab"c
        // is an error.
        if (!atFieldEnd())
            fail(line_, "testo dopo le virgolette di chiusura di un campo");
        return value;
    }
    plainRun(value);
    if (!error_ && peek() == '"')
        fail(line_, "virgolette dentro un campo che non è tra virgolette");
    return value;
}

void CsvReader::plainRun(std::string& value) {
    while (!error_ && peek() != End) {
        const char* stop = next_;
        // The scan also stops at a quote, so that field() can report a quote inside an unquoted
        // field.
        while (stop != end_ && *stop != separator_ && *stop != '\n' && *stop != '\r' &&
               *stop != '"')
            ++stop;
        const auto length = static_cast<std::size_t>(stop - next_);
        recordBytes_ += length;
        if (recordBytes_ > MaxRecordBytes) {
            fail(line_, "un record più lungo di " + std::to_string(MaxRecordBytes) + " byte");
            return;
        }
        value.append(next_, length);
        next_ = stop;
        // The scan reached the end of the block without finding the field's end: the loop's peek()
        // refills the block and the field continues in it.
        if (stop != end_)
            return;
    }
}

} // namespace lumetra::data
