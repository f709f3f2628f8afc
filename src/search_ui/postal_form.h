#pragma once

#include <QString>

#include <optional>

namespace lumetra {

// A search box's text and the position of its cursor.
struct EditedText {
    QString text;
    int cursor = 0;
};

// Text as the data files write names, in the postal form: the vowels an
// Italian keyboard types accented (à è é ì ò ù, capital or not) become the
// vowel and an apostrophe ("Forlì" → "FORLI'"), the typographic apostrophes
// ’ and ‘ the plain one, any other letter with a diacritic its bare letter
// ("Völs" → "VOLS", "Soči" → "SOCI"), ß "SS", and letters capitals wherever
// Windows-1252 holds the capital. `cursor` stands just after what was typed or
// pasted: when the result is longer than maxLength, the characters before it
// are dropped one by one, going back, until it fits. Nothing when the text
// holds a character that Windows-1252 cannot write, or when it cannot be made
// to fit.
std::optional<EditedText> postalForm(const QString& text, int cursor, int maxLength);

} // namespace lumetra
