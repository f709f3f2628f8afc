#include "data/checked_file.h"

#include "common/io_error.h"
#include "common/record_file.h"
#include "data/data_files.h"

namespace lumetra::data {

std::optional<std::vector<std::vector<std::uint8_t>>>
loadRecords(Violations& violations, const std::filesystem::path& dir, const std::string& name,
            int recordSize, std::span<const NamedField> fields, bool required) {
    const auto path = dir / name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (required)
            violations.add(name, "missing");
        return std::nullopt;
    }
    // A file of more records than 16-bit numbers reach is reported whole,
    // never read.
    auto size = std::filesystem::file_size(path, ec);
    const auto whole = ec ? 0 : size / static_cast<std::uintmax_t>(recordSize);
    if (whole > static_cast<std::uintmax_t>(MaxRecords)) {
        violations.add(name, std::to_string(whole) + " records, at most " +
                                 std::to_string(MaxRecords) + " fit 16-bit record numbers");
        return std::nullopt;
    }
    RecordFile file;
    try {
        if (!file.open(path.string(), recordSize)) {
            violations.add(name, "cannot be opened");
            return std::nullopt;
        }
    } catch (const IoError&) {
        violations.add(name, "shorter than one record of " + std::to_string(recordSize) + " bytes");
        return std::nullopt;
    }
    const int count = file.recordCount();
    auto partial = ec ? 0 : size % static_cast<std::uintmax_t>(recordSize);
    if (partial != 0)
        violations.add(name, count + 1,
                       "partial record of " + std::to_string(partial) +
                           " bytes at the end of the file (records are " +
                           std::to_string(recordSize) + " bytes)");

    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < count; ++i) {
        auto record = file.read();
        for (const auto& [fieldName, field] : fields) {
            int length = record[field.offset];
            if (length > field.capacity)
                violations.add(name, i + 1,
                               std::string(fieldName) + " length byte " + std::to_string(length) +
                                   " above its capacity " + std::to_string(field.capacity));
        }
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

} // namespace lumetra::data
