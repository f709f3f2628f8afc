#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumetra {

// Text on disk is single-byte Windows-1252; text on screen is Unicode (UTF-8
// in std::string). Every byte, 0x80 to 0x9F included, maps to one code point:
// the five bytes Windows-1252 leaves undefined map to the C1 controls of the
// same value, as the Windows conversion does.
std::string cp1252ToUtf8(std::string_view bytes);

// The code point of every byte, as one UTF-16 code unit: Windows-1252 lies
// wholly in the Basic Multilingual Plane.
extern const std::array<char16_t, 256> Cp1252CodeUnits;

// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t c);

// One character at the start of a UTF-8 text: its code point and how many
// bytes it takes.
struct Utf8Char {
    char32_t code;
    std::size_t length;
};

// The character that a UTF-8 text begins with, or nothing when the text is
// empty or begins with an invalid sequence: a stray continuation byte, a
// sequence cut short, an overlong form (C0 80 for NUL, C1 8F for "O"), a
// surrogate or a code point above U+10FFFF.
std::optional<Utf8Char> firstUtf8Char(std::string_view utf8);

// The Windows-1252 bytes of a UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character that Windows-1252 cannot encode.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

// The Windows-1252 byte of one character, or nothing when it has none.
std::optional<char> cp1252Byte(char32_t c);

} // namespace lumetra
