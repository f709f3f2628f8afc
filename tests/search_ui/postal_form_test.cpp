// The postal form of typed and pasted search text, without a window.
#include "search_ui/postal_form.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

// One edit of the search box: the box's whole text after the change, and the cursor just after
// what was typed or pasted. It also gives the folded text and cursor that postalForm should return
// for a box limited to maxLength characters.
struct FormCase {
    const char* name;
    const char* typed; // the box's text after the change, UTF-8
    int cursor;        // just after what was typed or pasted
    int maxLength;
    const char* expected; // nullptr: the change is refused
    int expectedCursor;
};

// Lets GoogleTest print a failing case by its name rather than its bytes.
std::ostream& operator<<(std::ostream& out, const FormCase& c) {
    return out << c.name;
}

class PostalForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(PostalForm, OfTheBoxText) {
    const FormCase& c = GetParam();
    auto edited = postalForm(QString::fromUtf8(c.typed), c.cursor, c.maxLength);
    if (!c.expected) {
        // GoogleTest evaluates the streamed message only when the check fails, so the text is
        // dereferenced only when a refused edit came back with a value.
        EXPECT_FALSE(edited.has_value()) << edited->text.toStdString();
        return;
    }
    // ASSERT stops the test here, so the dereferences below never touch an empty optional.
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->text, QString::fromUtf8(c.expected));
    EXPECT_EQ(edited->cursor, c.expectedCursor);
}

// A grave or acute vowel becomes its capital plus an apostrophe, so "Forlì" (5 characters, cursor
// 5) grows to "FORLI'" with the cursor at 6. With a limit of 5, "ABCDà" has no room for "A'" and
// keeps "ABCD" with the cursor at 4.
const FormCase kCases[] = {
    {"GraveVowelAtTheEnd", "Forlì", 5, 30, "FORLI'", 6},
    {"AccentedVowelsOfAnItalianKeyboard", "àèéìòù", 6, 30, "A'E'E'I'O'U'", 12},
    {"TheirCapitals", "ÀÈÉÌÒÙ", 6, 30, "A'E'E'I'O'U'", 12},
    {"WithinAName", "città di castello", 17, 30, "CITTA' DI CASTELLO", 18},
    {"TypographicApostrophes", "L’Aquila ‘x", 11, 30, "L'AQUILA 'X", 11},
    {"UmlautLosesItsDots", "Völs am Schlern", 15, 30, "VOLS AM SCHLERN", 15},
    {"OtherAccentsDropped", "Rhêmes Ñç", 9, 30, "RHEMES NC", 9},
    {"CaronOutsideWindows1252", "Soči", 4, 30, "SOCI", 4},
    {"SharpSAsTwoLetters", "Weißenbach", 10, 30, "WEISSENBACH", 11},
    {"CursorWithinTheText", "àB", 1, 30, "A'B", 2},
    {"NoCapitalInWindows1252", "µ", 1, 30, "µ", 1},
    {"LetterWithoutDiacriticKept", "æ", 1, 30, "Æ", 1},
    {"NotWritableRefused", "ł", 1, 30, nullptr, 0},
    {"FoldedToFitExactly", "città", 5, 6, "CITTA'", 6},
    {"VowelThatNoLongerFitsIsNotAdded", "ABCDà", 5, 5, "ABCD", 4},
    {"NotAddedInTheMiddle", "ABàCD", 3, 5, "ABCD", 2},
    {"PasteKeepsWhatFits", "forlì", 5, 5, "FORL", 4},
    {"EveryCharacterCounted", "ààà", 3, 5, "A'A'", 4},
    {"ApostropheAloneStillFits", "ABCD’", 5, 5, "ABCD'", 5},
};

INSTANTIATE_TEST_SUITE_P(Texts, PostalForm, ::testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace lumetra::test
