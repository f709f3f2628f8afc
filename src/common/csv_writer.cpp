#include "common/csv_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace lumetra {
namespace {

// Appends a field to a record's text, quoted when it needs to be.
void appendField(std::string& line, const std::string& field, char separator) {
    // A byte order mark opening the text is skipped by readers: a field that
    // begins with one is quoted, in case it is the first of the file.
    const bool plain = std::none_of(field.begin(), field.end(), [separator](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n';
    });
    if (plain && !field.starts_with("\xEF\xBB\xBF")) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

std::string csvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        appendField(line, fields[i], separator);
    }
    return line;
}

void writeCsv(const std::filesystem::path& file, const std::vector<std::string>& header,
              const std::vector<std::vector<std::string>>& rows) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << csvLine(header) << '\n';
    for (const auto& row : rows)
        out << csvLine(row) << '\n';
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace lumetra
