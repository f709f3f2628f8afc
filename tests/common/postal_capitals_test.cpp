// The postal capital form of names, the one rule of the data and the search
// boxes.
#include "common/postal_capitals.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

struct FormCase {
    const char* name;
    const char* text;     // UTF-8
    const char* expected; // UTF-8
};

std::ostream& operator<<(std::ostream& out, const FormCase& c) {
    return out << c.name;
}

class PostalCapitals : public ::testing::TestWithParam<FormCase> {};

TEST_P(PostalCapitals, OfAName) {
    const FormCase& c = GetParam();
    EXPECT_EQ(postalCapitals(c.text), std::string(c.expected));
}

// The form of a name in the form is the name itself: the builder applies
// the rule to every name of its sources, the box to every text it shows.
TEST_P(PostalCapitals, LeavesItsOwnFormAsItIs) {
    const FormCase& c = GetParam();
    EXPECT_EQ(postalCapitals(c.expected), std::string(c.expected));
}

const FormCase kCases[] = {
    {"AlreadyInTheForm", "SANT'ANNA D'ALFAEDO", "SANT'ANNA D'ALFAEDO"},
    {"GraveAtTheEnd", "Forlì", "FORLI'"},
    {"AccentAtTheEndOfAWordWithin", "Città di Castello", "CITTA' DI CASTELLO"},
    {"BeforeAHyphen", "Pré-Saint-Didier", "PRE'-SAINT-DIDIER"},
    {"BeforeADigit", "è5", "E'5"},
    {"WithinAWordBare", "Sèn Jan", "SEN JAN"},
    {"CircumflexWithin", "Hône Châtillon", "HONE CHATILLON"},
    {"EveryItalianVowelAtTheEnd", "à è é ì ò ù À È É Ì Ò Ù", "A' E' E' I' O' U' A' E' E' I' O' U'"},
    {"UmlautsWithinAndAtTheEnd", "Völs Lüsen Mühlbach Kö", "VOLS LUSEN MUHLBACH KO'"},
    {"SharpS", "Villnöß Weinstraße", "VILLNOSS WEINSTRASSE"},
    {"SloveneLetters", "Števerjan Nabrežina Soči", "STEVERJAN NABREZINA SOCI"},
    {"CedillaAndTilde", "Jovençan Ñ", "JOVENCAN N"},
    {"CombiningAccentAtTheEnd", "Forli\u0300", "FORLI'"},
    {"CombiningAccentWithin", "Se\u0300n", "SEN"},
    {"StrayCombiningAccentDropped", "\u0300A \u0301B", "A B"},
    {"TypographicApostrophes", "L’Aquila ‘x", "L'AQUILA 'X"},
    {"YIsNoVowel", "ý", "Y"},
    {"LettersWithoutDiacriticsTakeTheirCapital", "æ ø œ þ ð", "Æ Ø Œ Þ Ð"},
    {"NoCapitalInWindows1252", "µ ƒ", "µ ƒ"},
    {"OutsideWindows1252LeftForTheCaller", "łα", "łα"},
    {"RomanianCommaBelow", "Ștefan", "STEFAN"},
    {"VietnameseTwoDiacritics", "Hồ", "HO'"},
};

INSTANTIATE_TEST_SUITE_P(Names, PostalCapitals, ::testing::ValuesIn(kCases), CaseName());

TEST(PostalCapitalsPieces, OnePerCharacterWithTheAccentOnItsLetter) {
    EXPECT_EQ(postalCapitalPieces(U"Sènè\u0301"),
              (std::vector<std::u32string>{U"S", U"E", U"N", U"E'", U""}));
    EXPECT_EQ(postalCapitalPieces(U"Se\u0300"), (std::vector<std::u32string>{U"S", U"E'", U""}));
}

// Plain ASCII text takes a shorter way: the same form as the pieces give,
// each character alone and after a letter.
TEST(PostalCapitalsUtf8, AsciiAsThePiecesMakeIt) {
    for (char32_t c = 0; c < 0x80; ++c) {
        for (const std::u32string& text : {std::u32string(1, c), U"a" + std::u32string(1, c)}) {
            std::string expected;
            for (const std::u32string& piece : postalCapitalPieces(text))
                for (char32_t p : piece)
                    expected += static_cast<char>(p);
            std::string ascii;
            for (char32_t t : text)
                ascii += static_cast<char>(t);
            EXPECT_EQ(postalCapitals(ascii), expected) << static_cast<int>(c);
        }
    }
}

TEST(PostalCapitalsUtf8, RefusesWhatIsNotUtf8) {
    EXPECT_EQ(postalCapitals("Forl\xEC"), std::nullopt);
    EXPECT_EQ(postalCapitals("\xC0\x80"), std::nullopt);
}

} // namespace
} // namespace lumetra::test
