#include "data/csv_writer.h"

#include <fstream>
#include <stdexcept>

namespace lumetra::data {
namespace {

std::string csvField(const std::string& field, char separator) {
    // A byte order mark opening the text is skipped by readers: a field that
    // begins with one is quoted, in case it is the first of the file.
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string::npos && !field.starts_with("\xEF\xBB\xBF"))
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string csvLine(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        line += csvField(fields[i], separator);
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

} // namespace lumetra::data
