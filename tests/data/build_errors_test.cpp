// Source errors: every one reported with file, line and field, and the output
// folder left exactly as it was.
#include "common/csv_reader.h"
#include "data/builder.h"
#include "support/case_name.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace lumetra::data::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// One spoiled source: its name, the change made to the good sources, and the expected start of the
// error.
struct BadSource {
    const char* name;
    std::function<void(SourceFixture&)> spoil;
    const char* expected; // "<file>:<line>: <field>: "
};

std::ostream& operator<<(std::ostream& out, const BadSource& bad) {
    return out << bad.name;
}

// Row r of the localities is line r + 2 of localita.csv.
const BadSource BadSources[] = {
    {"LocTooLong", [](auto& f) { f.localita[1][0] = std::string(40, 'S'); },
     "localita.csv:3: Loc: 40 caratteri, ne stanno al massimo 39"},
    {"NoteTooLongOnceEncoded",
     [](auto& f) {
         // 35 È count as 35 characters, not as the 70 bytes they take in UTF-8, against a limit of
         // 34.
         for (int i = 0; i < 35; ++i)
             f.localita[4][5] += "È";
     },
     "localita.csv:6: Note: 35 caratteri, ne stanno al massimo 34"},
    // A name counts in its postal form: the accent at its end is an apostrophe.
    {"LocTooLongInPostalForm", [](auto& f) { f.localita[1][0] = std::string(38, 'S') + "à"; },
     "localita.csv:3: Loc: 40 caratteri, ne stanno al massimo 39"},
    {"BilTooLongInPostalForm", [](auto& f) { f.localita[7][4] = std::string(32, 'S') + "ß"; },
     "localita.csv:9: Bil: 34 caratteri, ne stanno al massimo 33"},
    // µ is a lower-case letter with no capital in Windows-1252.
    {"LocWithALetterWithoutACapital", [](auto& f) { f.localita[2][0] = "ROMAµ"; },
     "localita.csv:4: Loc: \"ROMAµ\" contiene lettere minuscole"},
    {"LocOutsideWindows1252InPostalForm", [](auto& f) { f.localita[2][0] = "Soči Łódź"; },
     "localita.csv:4: Loc: \"SOCI ŁODZ\": \"Ł\" non si può scrivere in Windows-1252"},
    {"LocEmpty", [](auto& f) { f.localita[2][0] = ""; }, "localita.csv:4: Loc: vuoto"},
    {"CapOfFourDigits", [](auto& f) { f.localita[0][3] = "8704"; },
     "localita.csv:2: Cap: \"8704\" non è un C.A.P."},
    {"CapWithSpace", [](auto& f) { f.localita[0][3] = "87040 "; }, "localita.csv:2: Cap: "},
    {"CapOfSixDigits", [](auto& f) { f.localita[0][3] = "870400"; },
     "localita.csv:2: Cap: \"870400\" non è un C.A.P."},
    {"CapsWithACodeOfSixDigits", [](auto& f) { f.localita[2][6] = "00118 001210"; },
     "localita.csv:4: Caps: \"001210\" non è un C.A.P."},
    {"StreetCapOfSixDigits", [](auto& f) { f.zone["roma"][0][3] = "001000"; },
     "zone/roma.csv:2: Cap: \"001000\" non è un C.A.P."},
    {"CapsWithBadCode", [](auto& f) { f.localita[2][6] = "00118 0012"; },
     "localita.csv:4: Caps: \"0012\" non è un C.A.P."},
    {"CapsWithDoubleSpace", [](auto& f) { f.localita[2][6] = "00118  00121"; },
     "localita.csv:4: Caps: \"\" non è un C.A.P."},
    {"CapsListingACodeTwice", [](auto& f) { f.localita[2][6] = "00118 00121 00118"; },
     "localita.csv:4: Caps: \"00118\" compare due volte"},
    {"PvInLowerCase", [](auto& f) { f.localita[3][1] = "to"; },
     "localita.csv:5: Pv: \"to\" non è una sigla di provincia"},
    {"PvOfOneLetter", [](auto& f) { f.province[2][0] = "B"; },
     "province.csv:4: Pv: \"B\" non è una sigla di provincia"},
    {"PvOfThreeLetters", [](auto& f) { f.province[2][0] = "TOR"; },
     "province.csv:4: Pv: \"TOR\" non è una sigla di provincia"},
    {"LocalityPvOfThreeLetters", [](auto& f) { f.localita[3][1] = "TOR"; },
     "localita.csv:5: Pv: \"TOR\" non è una sigla di provincia"},
    {"ProvinceNameTooLong", [](auto& f) { f.province[0][1] = "Monza e della Brianza"; },
     "province.csv:2: Nome: 21 caratteri, ne stanno al massimo 20"},
    {"UnencodableCharacter", [](auto& f) { f.localita[7][5] = "SOVODNJE OB SOČI"; },
     "localita.csv:9: Note: \"SOVODNJE OB SOČI\": \"Č\" non si può scrivere in Windows-1252"},
    {"OverlongLetter", [](auto& f) { f.localita[2][0] = "R\xC1\x8FMA"; },
     "localita.csv:4: Loc: UTF-8 non valido al byte 2"},
    {"OverlongNul", [](auto& f) { f.localita[7][4] = "BO\xC0\x80ZEN"; },
     "localita.csv:9: Bil: UTF-8 non valido al byte 3"},
    {"Surrogate", [](auto& f) { f.province[1][1] = "Tor\xED\xA0\x80"; },
     "province.csv:3: Nome: UTF-8 non valido al byte 4"},
    {"CodePointAboveUnicode", [](auto& f) { f.zone["roma"][0][4] = "\xF4\x90\x80\x80"; },
     "zone/roma.csv:2: Uff: UTF-8 non valido al byte 1"},
    {"NulInField", [](auto& f) { f.localita[0][2] = std::string("ZUMPANO\0CENTRO", 14); },
     "localita.csv:2: Rec: contiene un carattere NUL al carattere 8"},
    {"TabInField", [](auto& f) { f.zone["roma"][2][1] = "PIAZZA\tX"; },
     "zone/roma.csv:4: Denom: contiene una tabulazione al carattere 7"},
    {"LineBreakInField", [](auto& f) { f.localita[6][5] = "FRAZ.\nCONSCENTI"; },
     "localita.csv:8: Note: contiene un a capo al carattere 6"},
    {"CarriageReturnInSearchField", [](auto& f) { f.zone["milano"][3][0] = "STRADA\rE"; },
     "zone/milano.csv:5: Via: contiene un a capo al carattere 7"},
    {"VerticalTabInField", [](auto& f) { f.localita[6][5] = "FRAZ.\vCONSCENTI"; },
     "localita.csv:8: Note: contiene il carattere di controllo U+000B al carattere 6"},
    {"FormFeedInSearchField", [](auto& f) { f.zone["roma"][2][0] = "NAV\fONA"; },
     "zone/roma.csv:4: Via: contiene il carattere di controllo U+000C al carattere 4"},
    {"EscapeInProvinceName", [](auto& f) { f.province[1][1] = "Tor\x1B[1mino"; },
     "province.csv:3: Nome: contiene il carattere di controllo U+001B al carattere 4"},
    {"DeleteInField", [](auto& f) { f.localita[0][2] = "ZUMPANO\x7F"; },
     "localita.csv:2: Rec: contiene il carattere di controllo U+007F al carattere 8"},
    // The five C1 controls Windows-1252 keeps, each as its own byte.
    {"C1ControlThatWindows1252Keeps", [](auto& f) { f.localita[7][4] = "BOZ\xC2\x81N"; },
     "localita.csv:9: Bil: contiene il carattere di controllo U+0081 al carattere 4"},
    {"C1Control8D", [](auto& f) { f.localita[0][5] = "FRAZ.\xC2\x8D"; },
     "localita.csv:2: Note: contiene il carattere di controllo U+008D al carattere 6"},
    {"C1Control8F", [](auto& f) { f.zone["roma"][1][4] = "\xC2\x8FROMA"; },
     "zone/roma.csv:3: Uff: contiene il carattere di controllo U+008F al carattere 1"},
    {"C1Control90", [](auto& f) { f.province[1][1] = "Tor\xC2\x90ino"; },
     "province.csv:3: Nome: contiene il carattere di controllo U+0090 al carattere 4"},
    {"C1Control9D", [](auto& f) { f.localita[2][0] = "RO\xC2\x9DMA"; },
     "localita.csv:4: Loc: contiene il carattere di controllo U+009D al carattere 3"},
    {"ProvinceWithAnEmptyCode", [](auto& f) { f.province[3][0] = ""; },
     "province.csv:5: Pv: vuoto"},
    {"TwoProvincesWithAnEmptyCode",
     [](auto& f) {
         f.province[3][0] = "";
         f.province[5][0] = "";
     },
     "province.csv:7: Pv: vuoto"},
    {"RecordLongerThanTheReaderHolds",
     [](auto& f) { f.localita[5][5] = std::string(CsvReader::MaxRecordBytes + 1, 'A'); },
     "localita.csv:7: CSV: un record più lungo di 1048576 byte"},
    // Separators count towards a record's bytes: sixteen thousand fields of
    // 65 bytes each hold less than the limit, but not with the commas between
    // them.
    {"RecordLongerThanTheReaderHoldsWithItsSeparators",
     [](auto& f) { f.province.push_back(std::vector<std::string>(16000, std::string(65, 'A'))); },
     "province.csv:12: CSV: un record più lungo di 1048576 byte"},
    {"RecordOfMoreFieldsThanTheReaderHolds",
     [](auto& f) { f.localita[5].resize(CsvReader::MaxFields + 1); },
     "localita.csv:7: CSV: un record di più di 16384 campi"},
    {"ProvinceListedTwice",
     [](auto& f) {
         f.province.push_back({"TO", "Torino bis"});
     },
     "province.csv:12: Pv: \"TO\" compare due volte (la prima alla riga 3)"},
    {"LocalityInAnUnlistedProvince", [](auto& f) { f.localita[11][1] = "XX"; },
     "localita.csv:13: Pv: \"XX\" non è in province.csv"},
    {"WrongColumnCount", [](auto& f) { f.localita[5].pop_back(); },
     "localita.csv:7: colonne: 6 campi, ne servono 7"},
    {"TooFewLocalities", [](auto& f) { f.localita.resize(8); },
     "localita.csv:10: righe: 8 località, ne servono più di 8"},
    {"TooFewPostalCodeEntries",
     [](auto& f) {
         for (auto& row : f.localita)
             row[3] = row[6] = "";
         f.localita[0][3] = "87040";
     },
     "localita.csv:14: Caps: 1 voce per C.A.P."},
    {"StreetWithALetterWithoutACapital", [](auto& f) { f.zone["roma"][2][0] = "ƒNavona"; },
     "zone/roma.csv:4: Via: \"ƒNavona\" contiene lettere minuscole"},
    {"CivicTextTooLong", [](auto& f) { f.zone["roma"][1][5] = std::string(71, '1'); },
     "zone/roma.csv:3: Civici: 71 caratteri, ne stanno al massimo 70"},
    {"StreetCapBad", [](auto& f) { f.zone["milano"][0][3] = "2O121"; }, "zone/milano.csv:2: Cap: "},
    {"TooFewStreets", [](auto& f) { f.zone["milano"].pop_back(); },
     "zone/milano.csv:9: righe: 7 vie, ne servono più di 7"},
    {"TooManyStreets", [](auto& f) { f.zone["roma"].resize(32768, f.zone["roma"][0]); },
     "zone/roma.csv:32769: righe: più di 32767 vie, ne stanno al massimo 32767"},
    {"UnknownCity", [](auto& f) { f.zone["reggio"] = f.zone["milano"]; },
     "zone/reggio.csv: il nome non è quello di una città"},
};

class BuildRejects : public ::testing::TestWithParam<BadSource> {};

// A good build comes first, and a file the build did not make is added to the output. The failing
// build must leave the whole output folder, that file included, byte for byte as it was.
TEST_P(BuildRejects, TheSourceNamingFileLineAndFieldAndLeavesOutputUntouched) {
    TempDir source, output;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), output.path() / "lumetra").ok);
    writeBytes(output.path() / "lumetra" / "lumetra", "the program");
    const auto before = snapshot(output.path());

    auto sources = smallSources();
    GetParam().spoil(sources);
    sources.write(source.path());
    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, Contains(StartsWith(GetParam().expected)))
        << ::testing::PrintToString(result.errors);
    // snapshot covers the whole parent folder, so anything created next to the output folder shows
    // up as well.
    EXPECT_EQ(snapshot(output.path()), before);
}

INSTANTIATE_TEST_SUITE_P(BadSources, BuildRejects, ::testing::ValuesIn(BadSources),
                         lumetra::test::CaseName());

// The reading stops at the first row beyond the limit: what lies after it,
// however much and however wrong, is never read.
TEST(BuildErrors, ReadingStopsAtTheFirstRowBeyondTheLimit) {
    TempDir source, output;
    auto sources = smallSources();
    sources.localita.resize(40000, sources.localita[0]);
    sources.localita[35000][0] = "zumpano";
    sources.localita[36000].pop_back();
    sources.write(source.path());

    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, Contains("localita.csv:32769: righe: più di 32767 località, ne "
                                        "stanno al massimo 32767"));
    EXPECT_THAT(result.errors, Not(Contains(HasSubstr(":35002:"))));
    EXPECT_THAT(result.errors, Not(Contains(HasSubstr(":36002:"))));
    // Nothing is created in the output, not even the output folder itself.
    EXPECT_TRUE(fs::is_empty(output.path()));
}

// A zone folder that cannot be listed (here a link to itself) is reported
// with its reason, and nothing is built.
TEST(BuildErrors, AZoneFolderThatCannotBeListedIsReported) {
    TempDir source, output;
    smallSources().write(source.path());
    fs::remove_all(source.path() / "zone");
    // A relative link named zone that points to zone: resolving it loops back on itself.
    fs::create_directory_symlink("zone", source.path() / "zone");

    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    // The system's reason comes after the path, and it is the only error.
    EXPECT_THAT(result.errors,
                ::testing::ElementsAre("zone: impossibile leggere la cartella " +
                                       (source.path() / "zone").string() +
                                       ": troppi livelli di collegamenti simbolici"));
    EXPECT_TRUE(fs::is_empty(output.path()));
}

// Errors in two files and in different fields all come back from one build: the build does not
// stop at the first.
TEST(BuildErrors, AreAllReportedAndNothingIsCreated) {
    TempDir source, output;
    auto sources = smallSources();
    sources.localita[0][0] = "zumpanoµ";
    sources.localita[1][3] = "1001";
    sources.zone["roma"][0][2] = "R";
    sources.write(source.path());

    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:2: Loc: ")));
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:3: Cap: ")));
    EXPECT_THAT(result.errors, Contains(StartsWith("zone/roma.csv:2: Pv: ")));
    EXPECT_TRUE(fs::is_empty(output.path()));
}

TEST(BuildErrors, BrokenCsvAndWrongHeaderAreReportedWithTheirLine) {
    TempDir source, output;
    smallSources().write(source.path());
    writeBytes(source.path() / "localita.csv",
               readBytes(source.path() / "localita.csv") + "\"UNTERMINATED,TO,,10100,,,\n");
    writeBytes(source.path() / "province.csv", "Pv,Name\nRM,Roma\n");

    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors,
                Contains(StartsWith(
                    "localita.csv:14: CSV: campo tra virgolette senza le virgolette di chiusura")));
    EXPECT_THAT(result.errors,
                Contains(StartsWith("province.csv:1: intestazione: dovrebbe essere \"Pv,Nome\"")));
}

// What RFC 4180 does not allow is an error with its line: a quote inside a
// field that is not quoted, text after the closing quote of one, a quoted
// field never closed.
TEST(BuildErrors, CsvSyntaxErrorsAreReportedWithTheirLine) {
    const struct {
        const char* row; // appended to localita.csv, as its line 14
        const char* error;
    } cases[] = {
        {"ZUMPANO \"VECCHIO\",CS,,87040,,,\n",
         "localita.csv:14: CSV: virgolette dentro un campo che non è tra virgolette"},
        {"\"ZUMPANO\" VECCHIO,CS,,87040,,,\n",
         "localita.csv:14: CSV: testo dopo le virgolette di chiusura di un campo"},
        {"ZUMPANO,CS,,87040,,\"FRAZ.\nCONSCENTI,\n",
         "localita.csv:14: CSV: campo tra virgolette senza le virgolette di chiusura"},
    };
    // A fresh pair of folders per case, so each case starts from the good sources.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TempDir source, output;
        smallSources().write(source.path());
        writeBytes(source.path() / "localita.csv",
                   readBytes(source.path() / "localita.csv") + c.row);
        auto result = build(source.path(), output.path() / "lumetra");
        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.errors, Contains(c.error)) << ::testing::PrintToString(result.errors);
        EXPECT_TRUE(fs::is_empty(output.path()));
    }
}

TEST(BuildErrors, LinesAreCountedAcrossLineBreaksInQuotedFields) {
    TempDir source, output;
    auto sources = smallSources();
    sources.localita[0][5] = "TWO\r\nLINES";
    sources.localita[1][0] = "samoneµ";
    sources.write(source.path());

    auto result = build(source.path(), output.path() / "lumetra");

    // A carriage return followed by a line feed inside a field is reported as a line break.
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:2: Note: contiene un a capo")));
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:4: Loc: \"samoneµ\"")));
}

} // namespace
} // namespace lumetra::data::test
