/*
 * Converts text between Windows-1252 bytes and Unicode. kHigh gives the code points of bytes 0x80
 * to 0x9F, and every other byte stands for the code point of equal value. cp1252ToUtf8 and the
 * Cp1252CodeUnits table both go through codePoint. The reverse path, utf8ToCp1252, decodes one
 * character at a time with firstUtf8Char, maps each back with cp1252Byte, and fails on the first
 * invalid sequence or unencodable character.
 */
#include "common/cp1252.h"

#include <array>
#include <cstdint>

namespace lumetra {
namespace {

// Code points of the bytes 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// For example, byte 0x80 becomes U+20AC and byte 0xE9 becomes U+00E9.
constexpr char32_t codePoint(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char32_t(b);
}

constexpr std::array<char16_t, 256> codeUnits() {
    std::array<char16_t, 256> units{};
    for (std::size_t b = 0; b < units.size(); ++b)
        units[b] = static_cast<char16_t>(codePoint(static_cast<unsigned char>(b)));
    return units;
}

} // namespace

const std::array<char16_t, 256> Cp1252CodeUnits = codeUnits();

// As an example, U+00E9 gives C3 A9: 0xC0 | (0xE9 >> 6) is 0xC3, and 0x80 | 0x29 is 0xA9. U+20AC
// takes three bytes, E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        appendUtf8(out, codePoint(static_cast<unsigned char>(b)));
    return out;
}

std::optional<char> cp1252Byte(char32_t c) {
    // These two ranges map to themselves. Only code points taken from kHigh map back into 0x80 to
    // 0x9F, so U+20AC gives 0x80 while U+0080, which is not in kHigh, gives nothing.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return std::nullopt;
}

std::optional<Utf8Char> firstUtf8Char(std::string_view utf8) {
    if (utf8.empty())
        return std::nullopt;
    auto lead = static_cast<unsigned char>(utf8[0]);
    // The continuation bytes a lead byte takes and the least code point a
    // sequence of that length may hold (anything less is an overlong form).
    std::size_t extra = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return Utf8Char{lead, 1};
    // The lead byte patterns are 110xxxxx, 1110xxxx and 11110xxx. Continuation bytes (0x80 to
    // 0xBF) and bytes from 0xF8 up are rejected as leads.
    if ((lead >> 5) == 0x6) {
        extra = 1;
        least = 0x80;
    } else if ((lead >> 4) == 0xE) {
        extra = 2;
        least = 0x800;
    } else if ((lead >> 3) == 0x1E) {
        extra = 3;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // The text must hold the lead byte plus all of its continuation bytes.
    if (utf8.size() <= extra)
        return std::nullopt;
    // The mask keeps 5, 4 or 3 bits of the lead byte. For C3 A9, this gives 0xC3 & 0x1F = 3, then
    // (3 << 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        auto cont = static_cast<unsigned char>(utf8[k]);
        if ((cont & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (cont & 0x3F);
    }
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return std::nullopt;
    return Utf8Char{c, extra + 1};
}

std::optional<std::string> utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto c = firstUtf8Char(utf8.substr(i));
        if (!c)
            return std::nullopt;
        auto b = cp1252Byte(c->code);
        if (!b)
            return std::nullopt;
        out += *b;
        // The loop steps over the whole character, so the next decode starts at its following lead
        // byte.
        i += c->length;
    }
    return out;
}

} // namespace lumetra
