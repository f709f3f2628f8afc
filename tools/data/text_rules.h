#pragma once

#include <string_view>

namespace lumetra::data {

// Whether Windows-1252 text holds a lower-case letter (a to z, or one of the
// accented and other lower-case letters of the code page, ß, µ and ƒ
// included although the code page has no capital for them).
bool hasLowerCase(std::string_view cp1252);

// Five digits.
bool isPostalCode(std::string_view text);

// Two capitals A to Z.
bool isProvinceCode(std::string_view text);

} // namespace lumetra::data
