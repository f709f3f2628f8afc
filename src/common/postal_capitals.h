#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra {

// Names as the data files hold them and the search boxes show them, the
// postal capital form: letters in capitals without diacritics; a vowel with a
// diacritic at the end of a word (before anything that is not a letter, or at
// the end of the text) is the vowel and an apostrophe, elsewhere the bare
// vowel ("Forlì" → FORLI', "Pré-Saint-Didier" → PRE'-SAINT-DIDIER, "Sèn Jan" →
// SEN JAN, "Hône" → HONE); ß is SS; the typographic apostrophes ’ and ‘ are the
// plain one. A diacritic written as a combining character counts as part of
// its letter. A letter that Windows-1252 has no capital for (µ, ƒ) stays as it
// is, and so does every character outside the rule: what Windows-1252 cannot
// hold is left for the caller to refuse. The form of a text in the form is the
// text itself.

// What each character (code point) of a text becomes: the pieces joined are
// the text's postal capital form. A combining diacritic becomes nothing (its
// letter took it up).
std::vector<std::u32string> postalCapitalPieces(std::u32string_view text);

// The postal capital form of a UTF-8 text, in UTF-8; nothing when the text is
// not valid UTF-8.
std::optional<std::string> postalCapitals(std::string_view utf8);

} // namespace lumetra
