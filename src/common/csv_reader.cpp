#include "common/csv_reader.h"

#include <cerrno>
#include <system_error>

namespace lumetra {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t BlockBytes = std::size_t{64} * 1024;

} // namespace

CsvReader::CsvReader(std::istream& in, char separator)
    : in_(in.rdbuf()), separator_(separator), buffer_(BlockBytes, '\0') {
    // The mark is skipped when the first block begins with it; a block
    // holds it whole unless the stream ends before.
    if (refill() && std::string_view(next_, end_).starts_with(ByteOrderMark)) {
        next_ += ByteOrderMark.size();
        byteOrderMark_ = true;
    }
}

bool CsvReader::refill() {
    std::size_t filled = 0;
    next_ = end_ = buffer_.data();
    if (readError_)
        return false;
    // A stream may give less than asked before its end: read until the
    // block is full or nothing comes.
    try {
        while (filled < buffer_.size()) {
            const std::streamsize got = in_->sgetn(
                buffer_.data() + filled, static_cast<std::streamsize>(buffer_.size() - filled));
            if (got <= 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
    } catch (const std::ios_base::failure& failure) {
        // A file stream tells a failed read (a device error, a folder in
        // place of a file) by throwing, with the system's error number.
        const std::error_code& code = failure.code();
        const bool systemError =
            code.category() == std::generic_category() || code.category() == std::system_category();
        readError_ = systemError && code.value() != 0 ? code.value() : EIO;
        return false;
    }
    end_ = next_ + filled;
    return filled > 0;
}

void CsvReader::count(std::size_t bytes) {
    recordBytes_ += bytes;
    if (recordBytes_ > MaxRecordBytes)
        fail(line_, "un record più lungo di " + std::to_string(MaxRecordBytes) + " byte");
}

bool CsvReader::take(char c) {
    if (peek() != static_cast<unsigned char>(c))
        return false;
    get();
    return true;
}

bool CsvReader::atFieldEnd() {
    int c = peek();
    return c == End || c == static_cast<unsigned char>(separator_) || c == '\n' || c == '\r';
}

// A text cut short by a read that failed is no syntax error of its own.
void CsvReader::fail(int line, std::string message) {
    if (!error_ && !readError_)
        error_ = CsvSyntaxError{line, std::move(message)};
}

std::optional<CsvRow> CsvReader::next() {
    if (error_ || readError_ || peek() == End)
        return std::nullopt;
    recordBytes_ = 0;
    CsvRow row{line_, {}};
    do {
        if (row.fields.size() == MaxFields) {
            fail(line_, "un record di più di " + std::to_string(MaxFields) + " campi");
            return std::nullopt;
        }
        row.fields.push_back(field());
    } while (!error_ && take(separator_));
    if (error_)
        return std::nullopt;
    take('\r');
    take('\n');
    // The rest of a record that a failed read cut short is not known.
    if (error_ || readError_)
        return std::nullopt;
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
            if (c == '"' && !take('"'))
                break;
            if (error_)
                return value;
            if (c == '\n')
                ++line_;
            value += static_cast<char>(c);
        }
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
        while (stop != end_ && *stop != separator_ && *stop != '\n' && *stop != '\r' &&
               *stop != '"')
            ++stop;
        const auto length = static_cast<std::size_t>(stop - next_);
        count(length);
        if (error_)
            return;
        value.append(next_, length);
        next_ = stop;
        if (stop != end_)
            return;
    }
}

} // namespace lumetra
