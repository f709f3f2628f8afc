// Source errors: every one reported with file, line and field, and the output
// folder left exactly as it was.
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
using ::testing::StartsWith;
namespace fs = std::filesystem;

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
     "localita.csv:3: Loc: 40 characters, at most 39 fit"},
    {"NoteTooLongOnceEncoded",
     [](auto& f) {
         for (int i = 0; i < 35; ++i)
             f.localita[4][5] += "È";
     },
     "localita.csv:6: Note: 35 characters, at most 34 fit"},
    // A name counts in its postal form: the accent at its end is an apostrophe.
    {"LocTooLongInPostalForm", [](auto& f) { f.localita[1][0] = std::string(38, 'S') + "à"; },
     "localita.csv:3: Loc: 40 characters, at most 39 fit"},
    {"BilTooLongInPostalForm", [](auto& f) { f.localita[7][4] = std::string(32, 'S') + "ß"; },
     "localita.csv:9: Bil: 34 characters, at most 33 fit"},
    // µ is a lower-case letter with no capital in Windows-1252.
    {"LocWithALetterWithoutACapital", [](auto& f) { f.localita[2][0] = "ROMAµ"; },
     "localita.csv:4: Loc: \"ROMAµ\" holds lower-case letters"},
    {"LocOutsideWindows1252InPostalForm", [](auto& f) { f.localita[2][0] = "Soči Łódź"; },
     "localita.csv:4: Loc: \"SOCI ŁODZ\": \"Ł\" cannot be written in Windows-1252"},
    {"LocEmpty", [](auto& f) { f.localita[2][0] = ""; }, "localita.csv:4: Loc: empty"},
    {"CapOfFourDigits", [](auto& f) { f.localita[0][3] = "8704"; },
     "localita.csv:2: Cap: \"8704\" is not a postal code"},
    {"CapWithSpace", [](auto& f) { f.localita[0][3] = "87040 "; }, "localita.csv:2: Cap: "},
    {"CapsWithBadCode", [](auto& f) { f.localita[2][6] = "00118 0012"; },
     "localita.csv:4: Caps: \"0012\" is not a postal code"},
    {"CapsWithDoubleSpace", [](auto& f) { f.localita[2][6] = "00118  00121"; },
     "localita.csv:4: Caps: \"\" is not a postal code"},
    {"CapsListingACodeTwice", [](auto& f) { f.localita[2][6] = "00118 00121 00118"; },
     "localita.csv:4: Caps: \"00118\" is listed twice"},
    {"PvInLowerCase", [](auto& f) { f.localita[3][1] = "to"; },
     "localita.csv:5: Pv: \"to\" is not a province code"},
    {"PvOfOneLetter", [](auto& f) { f.province[2][0] = "B"; },
     "province.csv:4: Pv: \"B\" is not a province code"},
    {"ProvinceNameTooLong", [](auto& f) { f.province[0][1] = "Monza e della Brianza"; },
     "province.csv:2: Nome: 21 characters, at most 20 fit"},
    {"UnencodableCharacter", [](auto& f) { f.localita[7][5] = "SOVODNJE OB SOČI"; },
     "localita.csv:9: Note: \"SOVODNJE OB SOČI\": \"Č\" cannot be written in Windows-1252"},
    {"OverlongLetter", [](auto& f) { f.localita[2][0] = "R\xC1\x8FMA"; },
     "localita.csv:4: Loc: not valid UTF-8 at byte 2"},
    {"OverlongNul", [](auto& f) { f.localita[7][4] = "BO\xC0\x80ZEN"; },
     "localita.csv:9: Bil: not valid UTF-8 at byte 3"},
    {"Surrogate", [](auto& f) { f.province[1][1] = "Tor\xED\xA0\x80"; },
     "province.csv:3: Nome: not valid UTF-8 at byte 4"},
    {"CodePointAboveUnicode", [](auto& f) { f.zone["roma"][0][4] = "\xF4\x90\x80\x80"; },
     "zone/roma.csv:2: Uff: not valid UTF-8 at byte 1"},
    {"NulInField", [](auto& f) { f.localita[0][2] = std::string("ZUMPANO\0CENTRO", 14); },
     "localita.csv:2: Rec: holds a NUL character at character 8"},
    {"TabInField", [](auto& f) { f.zone["roma"][2][1] = "PIAZZA\tX"; },
     "zone/roma.csv:4: Denom: holds a tab at character 7"},
    {"LineBreakInField", [](auto& f) { f.localita[6][5] = "FRAZ.\nCONSCENTI"; },
     "localita.csv:8: Note: holds a line break at character 6"},
    {"CarriageReturnInSearchField", [](auto& f) { f.zone["milano"][3][0] = "STRADA\rE"; },
     "zone/milano.csv:5: Via: holds a line break at character 7"},
    {"ProvinceListedTwice",
     [](auto& f) {
         f.province.push_back({"TO", "Torino bis"});
     },
     "province.csv:12: Pv: \"TO\" is listed twice (first on line 3)"},
    {"LocalityInAnUnlistedProvince", [](auto& f) { f.localita[11][1] = "XX"; },
     "localita.csv:13: Pv: \"XX\" is not in province.csv"},
    {"WrongColumnCount", [](auto& f) { f.localita[5].pop_back(); },
     "localita.csv:7: columns: 6 fields, 7 expected"},
    {"TooFewLocalities", [](auto& f) { f.localita.resize(8); },
     "localita.csv:10: rows: 8 localities, more than 8 are needed"},
    {"TooFewPostalCodeEntries",
     [](auto& f) {
         for (auto& row : f.localita)
             row[3] = row[6] = "";
         f.localita[0][3] = "87040";
     },
     "localita.csv:14: Caps: 1 postal-code entries"},
    {"StreetWithALetterWithoutACapital", [](auto& f) { f.zone["roma"][2][0] = "ƒNavona"; },
     "zone/roma.csv:4: Via: \"ƒNavona\" holds lower-case letters"},
    {"CivicTextTooLong", [](auto& f) { f.zone["roma"][1][5] = std::string(71, '1'); },
     "zone/roma.csv:3: Civici: 71 characters, at most 70 fit"},
    {"StreetCapBad", [](auto& f) { f.zone["milano"][0][3] = "2O121"; }, "zone/milano.csv:2: Cap: "},
    {"TooFewStreets", [](auto& f) { f.zone["milano"].pop_back(); },
     "zone/milano.csv:9: rows: 7 streets, more than 7 are needed"},
    {"TooManyStreets", [](auto& f) { f.zone["roma"].resize(32768, f.zone["roma"][0]); },
     "zone/roma.csv:32769: rows: 32768 streets, at most 32767 fit"},
    {"UnknownCity", [](auto& f) { f.zone["reggio"] = f.zone["milano"]; },
     "zone/reggio.csv: not named after a city"},
};

class BuildRejects : public ::testing::TestWithParam<BadSource> {};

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
    EXPECT_EQ(snapshot(output.path()), before);
}

INSTANTIATE_TEST_SUITE_P(BadSources, BuildRejects, ::testing::ValuesIn(BadSources),
                         lumetra::test::CaseName());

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
                Contains(StartsWith("localita.csv:14: CSV: unterminated quoted field")));
    EXPECT_THAT(result.errors,
                Contains(StartsWith("province.csv:1: header: expected \"Pv,Nome\"")));
}

TEST(BuildErrors, LinesAreCountedAcrossLineBreaksInQuotedFields) {
    TempDir source, output;
    auto sources = smallSources();
    sources.localita[0][5] = "TWO\r\nLINES";
    sources.localita[1][0] = "samoneµ";
    sources.write(source.path());

    auto result = build(source.path(), output.path() / "lumetra");

    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:2: Note: holds a line break")));
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:4: Loc: \"samoneµ\"")));
}

} // namespace
} // namespace lumetra::data::test
