#pragma once

#include "common/records.h"
#include "data/violations.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumetra::data {

struct NamedField {
    const char* name;
    ShortField field;
};

// Opens a record file for checking and reports what is wrong with it as a
// whole or in the length bytes of its short strings: missing when required,
// not a regular file (never opened, so a FIFO cannot block the check),
// shorter than one record, a trailing partial record, more records than
// 16-bit numbers reach. Gives the raw records of every complete record, or
// nothing when the file is missing or unreadable.
std::optional<std::vector<std::vector<std::uint8_t>>>
loadRecords(Violations& violations, const std::filesystem::path& dir, const std::string& name,
            int recordSize, std::span<const NamedField> fields, bool required);

// The same, decoded.
template <class Rec>
std::optional<std::vector<Rec>>
loadChecked(Violations& violations, const std::filesystem::path& dir, const std::string& name,
            std::span<const NamedField> fields, bool required = true) {
    auto raw = loadRecords(violations, dir, name, Rec::Size, fields, required);
    if (!raw)
        return std::nullopt;
    std::vector<Rec> records;
    for (const auto& bytes : *raw)
        records.push_back(Rec::decode(bytes));
    return records;
}

} // namespace lumetra::data
