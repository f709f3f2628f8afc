#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumetra {

// Text on disk is single-byte Windows-1252; text on screen is Unicode (UTF-8
// in std::string). Every byte, 0x80 to 0x9F included, maps to one code point:
// the five bytes Windows-1252 leaves undefined map to the C1 controls of the
// same value, as the Windows conversion does.
std::string cp1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when the text is not
// valid UTF-8 or holds a character that Windows-1252 cannot encode.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);

} // namespace lumetra
