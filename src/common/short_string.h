#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumetra {

// Where a short-string field lies in its record.
struct ShortField {
    int offset;
    int capacity;
};

// A text begins a field when it is a prefix of it, byte for byte and
// case-sensitively; the empty text begins nothing.
inline bool beginsWith(std::string_view field, std::string_view text) {
    return !text.empty() && field.substr(0, text.size()) == text;
}

// A short string is a length byte followed by `capacity` character bytes;
// bytes beyond the length are ignored. A length byte above the capacity is
// damage: the text is then the field's own bytes up to the first NUL, so that
// neither the next field nor the zeros that pad the text are ever shown.
inline std::string_view viewShortString(std::span<const std::uint8_t> record, int offset,
                                        int capacity) {
    const auto at = static_cast<std::size_t>(offset);
    std::string_view field(reinterpret_cast<const char*>(record.data() + at + 1),
                           static_cast<std::size_t>(capacity));
    if (record[at] > capacity)
        return field.substr(0, field.find('\0'));
    return field.substr(0, record[at]);
}

// The text of a short-string field of a record, where it lies.
inline std::string_view viewField(std::span<const std::uint8_t> record, ShortField field) {
    return viewShortString(record, field.offset, field.capacity);
}

inline std::string readShortString(std::span<const std::uint8_t> record, int offset, int capacity) {
    return std::string(viewShortString(record, offset, capacity));
}

// Writes text (Windows-1252 bytes, at most capacity of them) as a short
// string, padding the unused bytes with zeros.
void writeShortString(std::span<std::uint8_t> record, int offset, int capacity,
                      std::string_view text);

// 16-bit little-endian two's complement, read as signed.
inline std::int16_t readInt16(std::span<const std::uint8_t> record, int offset) {
    return static_cast<std::int16_t>(record[offset] | (record[offset + 1] << 8));
}

inline void writeInt16(std::span<std::uint8_t> record, int offset, std::int16_t value) {
    auto u = static_cast<std::uint16_t>(value);
    record[offset] = static_cast<std::uint8_t>(u & 0xFF);
    record[offset + 1] = static_cast<std::uint8_t>(u >> 8);
}

} // namespace lumetra
