#include "data/csv_reader.h"

namespace lumetra::data {
namespace {

class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text_(text) {}

    CsvTable parse() {
        if (text_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        while (pos_ < text_.size() && !table_.error) {
            CsvRow row{line_, {}};
            do
                row.fields.push_back(field());
            while (!table_.error && take(','));
            if (table_.error)
                break;
            endRecord();
            table_.rows.push_back(std::move(row));
        }
        table_.endLine = line_;
        return std::move(table_);
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    bool atFieldEnd() const {
        return atEnd() || text_[pos_] == ',' || text_[pos_] == '\n' || text_[pos_] == '\r';
    }
    bool take(char c) {
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    void fail(int line, const char* message) { table_.error = CsvSyntaxError{line, message}; }

    std::string field() {
        std::string value;
        if (take('"')) {
            int openLine = line_;
            for (;;) {
                if (atEnd()) {
                    fail(openLine, "unterminated quoted field");
                    return value;
                }
                char c = text_[pos_++];
                if (c == '"' && !take('"'))
                    break;
                if (c == '\n')
                    ++line_;
                value += c;
            }
            if (!atFieldEnd())
                fail(line_, "text after the closing quote of a field");
            return value;
        }
        while (!atFieldEnd()) {
            if (text_[pos_] == '"') {
                fail(line_, "quote inside an unquoted field");
                return value;
            }
            value += text_[pos_++];
        }
        return value;
    }

    void endRecord() {
        take('\r');
        take('\n');
        ++line_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    CsvTable table_;
};

} // namespace

CsvTable parseCsv(std::string_view text) {
    return CsvParser(text).parse();
}

} // namespace lumetra::data
