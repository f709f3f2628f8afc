/*
 * Byte-level checks on Windows-1252 field texts: whether they hold a lower-case letter or a
 * control byte, and whether they have the shape of a postal or province code. An empty text holds
 * neither kind of byte, yet is neither code.
 */
#include "data/text_rules.h"

#include <algorithm>

namespace lumetra::data {
namespace {

bool isLowerCaseByte(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return true;
    switch (c) {
    case 0x83: // f with hook
    case 0x9A: // s caron
    case 0x9C: // oe
    case 0x9E: // z caron
    case 0xB5: // micro sign
        return true;
    default:
        // sharp s and the accented lower-case letters, except the division sign
        return c >= 0xDF && c != 0xF7;
    }
}

} // namespace

// Each char is cast to unsigned char first, since bytes from 0x80 up would otherwise be negative
// and match no case of isLowerCaseByte.
bool hasLowerCase(std::string_view cp1252) {
    return std::any_of(cp1252.begin(), cp1252.end(),
                       [](char c) { return isLowerCaseByte(static_cast<unsigned char>(c)); });
}

bool isControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool hasControlByte(std::string_view cp1252) {
    return std::any_of(cp1252.begin(), cp1252.end(),
                       [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
}

// Only ASCII digits count: "1234" fails on its size, "12a45" on its third byte.
bool isPostalCode(std::string_view text) {
    return text.size() == 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isProvinceCode(std::string_view text) {
    return text.size() == 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace lumetra::data
