#include "data/csv_reader.h"

namespace lumetra::data {
namespace {

constexpr int End = std::char_traits<char>::eof();
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

CsvReader::CsvReader(std::istream& in, char separator) : in_(in.rdbuf()), separator_(separator) {
    while (pending_.size() < ByteOrderMark.size() && in_->sgetc() != End)
        pending_ += static_cast<char>(in_->sbumpc());
    if (pending_ == ByteOrderMark)
        pending_.clear();
}

int CsvReader::peek() {
    if (!pending_.empty())
        return static_cast<unsigned char>(pending_.front());
    return in_->sgetc();
}

int CsvReader::get() {
    if (pending_.empty())
        return in_->sbumpc();
    int c = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return c;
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

void CsvReader::fail(int line, std::string message) {
    if (!error_)
        error_ = CsvSyntaxError{line, std::move(message)};
}

void CsvReader::append(std::string& value, char c) {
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
    do
        row.fields.push_back(field());
    while (!error_ && take(separator_));
    if (error_)
        return std::nullopt;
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
            if (c == '"' && !take('"'))
                break;
            if (c == '\n')
                ++line_;
            append(value, static_cast<char>(c));
            if (error_)
                return value;
        }
        if (!atFieldEnd())
            fail(line_, "testo dopo le virgolette di chiusura di un campo");
        return value;
    }
    while (!error_ && !atFieldEnd()) {
        if (peek() == '"') {
            fail(line_, "virgolette dentro un campo che non è tra virgolette");
            return value;
        }
        append(value, static_cast<char>(get()));
    }
    return value;
}

} // namespace lumetra::data
