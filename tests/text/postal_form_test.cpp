// The postal form of typed and pasted search text, without a window: a box
// that takes edits as a QLineEdit makes them, through the editor its
// validator holds.
#include "common/records.h"
#include "data/builder.h"
#include "support/case_name.h"
#include "support/fixtures.h"
#include "text/disk_text.h"
#include "text/postal_form.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <variant>
#include <vector>

namespace lumetra::test {
namespace {

// One edit of the box: text typed or pasted at the cursor, or Backspace.
struct Insert {
    const char* text; // UTF-8
};
struct Backspace {};
struct MoveCursor {
    int to;
};
using Edit = std::variant<Insert, Backspace, MoveCursor>;

// A search box as QLineEdit runs it: an insertion is cut to the room the
// maximum length leaves, and the editor then brings the whole text into the
// postal form, or the change is refused and the text stays as it was.
class Box {
public:
    explicit Box(int maxLength) : maxLength_(maxLength) {}

    void apply(const Edit& edit) {
        if (const auto* move = std::get_if<MoveCursor>(&edit))
            cursor_ = move->to;
        else if (const auto* insert = std::get_if<Insert>(&edit))
            this->insert(QString::fromUtf8(insert->text));
        else if (cursor_ > 0)
            change(QString(text_).remove(cursor_ - 1, 1), cursor_ - 1);
    }

    void insert(const QString& text) {
        const QString room = text.left(maxLength_ - text_.size());
        change(QString(text_).insert(cursor_, room), cursor_ + static_cast<int>(room.size()));
    }

    const QString& text() const { return text_; }
    int cursor() const { return cursor_; }

private:
    void change(const QString& changed, int cursor) {
        if (auto edited = editor_.edit(changed, cursor, maxLength_)) {
            text_ = edited->text;
            cursor_ = edited->cursor;
        }
    }

    int maxLength_;
    PostalFormEditor editor_;
    QString text_;
    int cursor_ = 0;
};

struct EditCase {
    const char* name;
    std::vector<Edit> edits;
    int maxLength;
    const char* expected; // UTF-8
    int expectedCursor;
};

std::ostream& operator<<(std::ostream& out, const EditCase& c) {
    return out << c.name;
}

// Typing a text one character at a time.
std::vector<Edit> typed(std::initializer_list<const char*> characters) {
    std::vector<Edit> edits;
    for (const char* c : characters)
        edits.emplace_back(Insert{c});
    return edits;
}

class PostalForm : public ::testing::TestWithParam<EditCase> {};

TEST_P(PostalForm, OfTheBoxText) {
    const EditCase& c = GetParam();
    Box box(c.maxLength);
    for (const auto& edit : c.edits)
        box.apply(edit);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(box.cursor(), c.expectedCursor);
}

const EditCase kCases[] = {
    // Pasted: the whole text at once.
    {"GraveVowelAtTheEnd", {Insert{"Forlì"}}, 30, "FORLI'", 6},
    {"AccentedVowelsEachEndingAWord", {Insert{"à è é ì ò ù"}}, 30, "A' E' E' I' O' U'", 17},
    {"AccentWithinAWord", {Insert{"Sèn Jan"}}, 30, "SEN JAN", 7},
    {"WithinAName", {Insert{"città di castello"}}, 30, "CITTA' DI CASTELLO", 18},
    {"TypographicApostrophes", {Insert{"L’Aquila ‘x"}}, 30, "L'AQUILA 'X", 11},
    {"UmlautLosesItsDots", {Insert{"Völs am Schlern"}}, 30, "VOLS AM SCHLERN", 15},
    {"CaronOutsideWindows1252", {Insert{"Soči"}}, 30, "SOCI", 4},
    {"SharpSAsTwoLetters", {Insert{"Weißenbach"}}, 30, "WEISSENBACH", 11},
    {"NoCapitalInWindows1252", {Insert{"µ"}}, 30, "µ", 1},
    {"LetterWithoutDiacriticKept", {Insert{"æ"}}, 30, "Æ", 1},
    {"NotWritableRefused", {Insert{"ł"}}, 30, "", 0},
    {"FoldedToFitExactly", {Insert{"città"}}, 6, "CITTA'", 6},
    {"PasteKeepsWhatFits", {Insert{"forlì"}}, 5, "FORL", 4},
    {"AccentWithinFitsAsItAddsNothing", {Insert{"ABàCD"}}, 5, "ABACD", 5},
    // Typed one character at a time: an accented vowel ends the text, so it
    // takes its apostrophe until a letter follows.
    {"TypedLetterByLetterAsPasted", typed({"S", "è", "n", " ", "J", "a", "n"}), 30, "SEN JAN", 7},
    {"TypedVowelAtTheEnd", typed({"F", "o", "r", "l", "ì"}), 30, "FORLI'", 6},
    {"TypedEndOfWordKeepsTheApostrophe", typed({"c", "i", "t", "t", "à", " ", "d"}), 30, "CITTA' D",
     8},
    {"TypedApostropheStays", typed({"s", "a", "n", "t", "'", "a", "n", "n", "a"}), 30, "SANT'ANNA",
     9},
    {"TypedApostropheAfterAVowelStays", typed({"c", "a", "'", "m"}), 30, "CA'M", 4},
    {"TypedAccentAfterWhatWasPasted",
     {Insert{"San Giovanni di Fassa-S"}, Insert{"è"}, Insert{"n"}},
     30,
     "SAN GIOVANNI DI FASSA-SEN",
     25},
    {"BackspaceTakesTheApostrophe", {Insert{"Sè"}, Backspace{}, Insert{"n"}}, 30, "SEN", 3},
    {"BackspaceTakesTheLetterAfterIt", {Insert{"Sèn"}, Backspace{}}, 30, "SE'", 3},
    {"TypedBeforeAnAccentedVowel",
     {Insert{"Fori"}, MoveCursor{3}, Insert{"l"}, MoveCursor{5}, Insert{"ì"}},
     30,
     "FORLII'",
     7},
    {"LetterTypedBeforeTheEndOfAWord",
     {Insert{"città"}, MoveCursor{0}, Insert{"x"}},
     30,
     "XCITTA'",
     1},
    {"TypedWithinTheFormOfAVowel", {Insert{"Sè"}, MoveCursor{2}, Insert{"n"}}, 30, "SEN'", 3},
    // The box's maximum length.
    {"VowelThatNoLongerFitsIsNotAdded", typed({"A", "B", "C", "D", "à"}), 5, "ABCD", 4},
    {"ApostropheAloneStillFits", typed({"A", "B", "C", "D", "’"}), 5, "ABCD'", 5},
    // Dropping the last vowel makes the one before it end the word.
    {"DroppedCharacterFoldedAgain", {Insert{"àààà"}}, 4, "AAA'", 4},
};

INSTANTIATE_TEST_SUITE_P(Edits, PostalForm, ::testing::ValuesIn(kCases), CaseName());

// A text set by the program (the box emptied, its own form set again) and
// a text that the editor did not see come about are taken as written.
TEST(PostalFormEditor, TakesAnyTextAsWritten) {
    PostalFormEditor editor;
    ASSERT_TRUE(editor.edit(QStringLiteral("SÈ"), 2, 30));
    auto same = editor.edit(QStringLiteral("SE'"), 3, 30);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->text, QStringLiteral("SE'"));
    auto emptied = editor.edit(QString(), 0, 30);
    ASSERT_TRUE(emptied);
    EXPECT_EQ(emptied->text, QString());
    auto unrelated = editor.edit(QStringLiteral("roma"), 4, 30);
    ASSERT_TRUE(unrelated);
    EXPECT_EQ(unrelated->text, QStringLiteral("ROMA"));
}

TEST(PostalFormEditor, ARefusedChangeLeavesItAsItWas) {
    PostalFormEditor editor;
    ASSERT_TRUE(editor.edit(QStringLiteral("Sè"), 2, 30));
    EXPECT_FALSE(editor.edit(QStringLiteral("SE'ł"), 4, 30));
    auto next = editor.edit(QStringLiteral("SE'n"), 4, 30);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text, QStringLiteral("SEN"));
}

// Every name of the bundled sources (comuni, their second-language and former
// names), typed into the locality box letter by letter as data/localita.csv
// writes it, and pasted whole, is the name the built data holds, in its
// province; a name longer than the box's 30 characters is its beginning.
TEST(PostalFormOverTheData, EveryNameTypedAsItsSourceWritesItIsTheNameTheDataHolds) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(LUMETRA_SOURCE_DIR) / "data";
    data::test::TempDir output;
    auto built = data::build(source, output.path());
    ASSERT_TRUE(built.ok) << ::testing::PrintToString(built.errors);
    std::map<std::string, std::set<std::string>> names; // by province
    for (const auto& rec : data::test::readRecords<TLocalitaRec>(output.path() / "localita.loc"))
        names[rec.Pv].insert(rec.Loc);
    auto held = [&](const QString& text, const std::string& pv) {
        const std::string bytes = toDisk(text);
        if (text.size() < 30)
            return names[pv].contains(bytes);
        auto next = names[pv].lower_bound(bytes);
        return next != names[pv].end() && next->starts_with(bytes);
    };
    const auto rows = data::test::readCsv(source / "localita.csv");
    ASSERT_EQ(rows.front().at(0), "Loc");
    ASSERT_EQ(rows.front().at(1), "Pv");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const QString written = QString::fromStdString(rows[i].at(0));
        const std::string& pv = rows[i].at(1);
        Box typed(30), pasted(30);
        for (QChar c : written)
            typed.insert(QString(c));
        pasted.insert(written);
        EXPECT_TRUE(held(typed.text(), pv))
            << rows[i].at(0) << " typed shows " << typed.text().toStdString();
        EXPECT_EQ(pasted.text(), typed.text()) << rows[i].at(0);
    }
    EXPECT_EQ(rows.size(), 1 + 7894 + 121 + 29u);
}

} // namespace
} // namespace lumetra::test
