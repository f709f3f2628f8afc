#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace lumetra {

// A search box's text and the position of its cursor.
struct EditedText {
    QString text;
    int cursor = 0;
};

// The text of a search box as the user wrote it, typed or pasted, shown in
// the postal capital form the data files hold names in
// (common/postal_capitals.h). Each edit of the shown text is an edit of what
// was written: a character the edit leaves alone keeps what it was written
// as, so an accented vowel stays accented and its apostrophe goes when a
// letter follows ("S", "è", "n" typed one by one show S, SE', SEN, as "Sèn"
// pasted does), while an apostrophe typed stays (SANT'ANNA). Text pasted,
// dropped or set in whole loses the white space around it and, when it holds
// a tab or a line break (a row copied from a grid, several lines), all from
// the first one on. Part of a
// character's form that an edit cut off is taken as written as it shows
// (Backspace after SE' leaves SE).
class PostalFormEditor {
public:
    // The box's text after a change, typed, pasted or set, with the cursor
    // just after what was typed or pasted: the text in postal form and its
    // cursor. When the form is longer than maxLength, the characters written
    // before the cursor are dropped one by one, going back, until it fits.
    // Nothing, and the editor stays as it was, when the text holds a
    // character that Windows-1252 cannot write, or when it cannot be made to
    // fit.
    std::optional<EditedText> edit(const QString& text, int cursor, int maxLength);

private:
    std::u32string written_;                 // one character per character written
    std::vector<std::u32string> shownForms_; // the postal form of each of them
};

} // namespace lumetra
