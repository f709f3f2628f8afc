/*
 * Writes a length byte, then zeroes all capacity bytes and copies the text over them. A text
 * longer than the capacity throws before any byte is written.
 */
#include "common/short_string.h"

#include <algorithm>
#include <stdexcept>

namespace lumetra {

void writeShortString(std::span<std::uint8_t> record, int offset, int capacity,
                      std::string_view text) {
    if (text.size() > static_cast<std::size_t>(capacity))
        throw std::length_error("short string longer than its capacity");
    record[offset] = static_cast<std::uint8_t>(text.size());
    auto field = record.subspan(offset + 1, capacity);
    // Zeroing first clears stale bytes: "AB" in capacity 4 leaves 02 41 42 00 00.
    std::fill(field.begin(), field.end(), 0);
    std::copy(text.begin(), text.end(), field.begin());
}

} // namespace lumetra
