#include "common/postal_capitals.h"

#include "common/cp1252.h"

#include <algorithm>

namespace lumetra {
namespace {

// The bare letter of each Latin letter with diacritics, as its canonical
// decomposition gives it ('.' where there is none: Æ, Ø, ß, đ, ł, ...), from
// U+00C0 and from U+1E00.
constexpr std::u32string_view LatinFrom00C0 =
    U"AAAAAA.CEEEEIIII.NOOOOO..UUUUY..aaaaaa.ceeeeiiii.nooooo..uuuuy.y"
    U"AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHh..IiIiIiIiI...JjKk.LlLlLl."
    U"...NnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTt..UuUuUuUuUuUuWwYyYZzZzZz."
    U"................................Oo.............Uu..............."
    U".............AaIiOoUuUuUuUuUu.AaAa....GgKkOoOo..j...Gg..NnAa...."
    U"AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh......AaEeOoOoOoOoYy............"
    U"................";
constexpr std::u32string_view LatinFrom1E00 =
    U"AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    U"MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    U"WwWwWwWwWwXxXxYyZzZzZzhtwy......AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    U"EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy......";

// The bare letter of c, or 0 when c is not a letter with diacritics.
char32_t bareLetter(char32_t c) {
    char32_t bare = U'.';
    if (c >= 0xC0 && c - 0xC0 < LatinFrom00C0.size())
        bare = LatinFrom00C0[c - 0xC0];
    else if (c >= 0x1E00 && c - 0x1E00 < LatinFrom1E00.size())
        bare = LatinFrom1E00[c - 0x1E00];
    return bare == U'.' ? 0 : bare;
}

bool isCombiningDiacritic(char32_t c) {
    return c >= 0x300 && c <= 0x36F;
}

// Whether c is a letter: a word goes on past it. Letters the rule cannot
// bring into Windows-1252 (Greek, Cyrillic) are left out: a text that holds
// them is refused whatever they count as.
bool isLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == 0xAA || c == 0xB5 ||
           c == 0xBA || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x1E00 && c <= 0x1EFF);
}

// The capital of a letter where Windows-1252 holds both; any other character
// as it is.
char32_t capital(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    switch (c) {
    case 0x153: // œ
    case 0x161: // š
    case 0x17E: // ž
        return c - 1;
    case 0xFF: // ÿ
        return 0x178;
    default:
        return c;
    }
}

bool isVowel(char32_t c) {
    return c == U'A' || c == U'E' || c == U'I' || c == U'O' || c == U'U';
}

} // namespace

std::vector<std::u32string> postalCapitalPieces(std::u32string_view text) {
    std::vector<std::u32string> pieces;
    pieces.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (isCombiningDiacritic(c)) {
            pieces.emplace_back();
        } else if (c == 0x2019 || c == 0x2018) {
            pieces.emplace_back(U"'");
        } else if (c == 0xDF || c == 0x1E9E) {
            pieces.emplace_back(U"SS");
        } else {
            const char32_t bare = bareLetter(c);
            bool accented = bare != 0;
            std::size_t next = i + 1;
            for (; next < text.size() && isCombiningDiacritic(text[next]); ++next)
                accented = accented || isLetter(c);
            std::u32string piece(1, capital(bare != 0 ? bare : c));
            const bool endsWord = next == text.size() || !isLetter(text[next]);
            if (accented && isVowel(piece[0]) && endsWord)
                piece += U'\'';
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

std::optional<std::string> postalCapitals(std::string_view utf8) {
    // Plain ASCII needs no pieces: its letters' capitals, the rest as it is.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = firstUtf8Char(utf8.substr(i));
        if (!c)
            return std::nullopt;
        text += c->code;
        i += c->length;
    }
    std::string out;
    for (const auto& piece : postalCapitalPieces(text))
        for (char32_t c : piece)
            appendUtf8(out, c);
    return out;
}

} // namespace lumetra
