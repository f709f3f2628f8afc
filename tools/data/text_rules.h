#pragma once

#include <string_view>

namespace lumetra::data {

// Whether Windows-1252 text holds a lower-case letter (a to z, or one of the
// accented and other lower-case letters of the code page, ß, µ and ƒ
// included although the code page has no capital for them).
bool hasLowerCase(std::string_view cp1252);

// Whether a Windows-1252 byte is a control character, which no field may
// hold: a record holds one line of printable text, and the program's texts
// end at a NUL. Those of C0, DEL and the C1 ones that Windows-1252 keeps
// (its bytes 81, 8D, 8F, 90 and 9D).
bool isControlByte(unsigned char c);

// Whether Windows-1252 text holds a control character.
bool hasControlByte(std::string_view cp1252);

// Five digits.
bool isPostalCode(std::string_view text);

// Two capitals A to Z.
bool isProvinceCode(std::string_view text);

} // namespace lumetra::data
