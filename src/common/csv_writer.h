#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumetra {

// One CSV record without its line end, its fields separated by separator:
// fields holding the separator, a quote or a line break, or beginning with a
// byte order mark, are quoted, their quotes doubled.
std::string csvLine(const std::vector<std::string>& fields, char separator = ',');

// Writes a UTF-8 CSV file: the header, then the rows, each ending in LF.
// Throws std::runtime_error when the file cannot be written.
void writeCsv(const std::filesystem::path& file, const std::vector<std::string>& header,
              const std::vector<std::vector<std::string>>& rows);

} // namespace lumetra
