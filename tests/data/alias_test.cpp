// Aliases: a locality found under another name (its second-language name),
// in the locality ordering only.
#include "common/records.h"
#include "common/short_string.h"
#include "data/builder.h"
#include "data/checker.h"
#include "support/case_name.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lumetra::data::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// The small sources with the Alias column and BOZEN, the German name of
// BOLZANO, as the last row (line 14).
SourceFixture withAlias() {
    SourceFixture f = smallSources();
    for (auto& row : f.localita)
        row.emplace_back();
    f.localita.push_back({"BOZEN", "BZ", "", "39100", "BOLZANO", "", "", "BOLZANO"});
    return f;
}

TEST(Alias, IsALocalityFoundByNameOnly) {
    TempDir source, output;
    withAlias().write(source.path());
    auto result = build(source.path(), output.path());
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    // check finds no inconsistency in what was built.
    EXPECT_THAT(check(output.path()), IsEmpty());

    auto localities = readRecords<TLocalitaRec>(output.path() / "localita.loc");
    // Gives the 1-based record number of the first locality of that name, or 0 when there is none.
    auto numOf = [&](const std::string& loc) {
        auto it = std::find_if(localities.begin(), localities.end(),
                               [&](const auto& rec) { return rec.Loc == loc; });
        return it == localities.end() ? 0 : static_cast<int>(it - localities.begin() + 1);
    };
    const int bolzano = numOf("BOLZANO");
    const int bozen = numOf("BOZEN");
    ASSERT_GT(bozen, 0);
    const TLocalitaRec& alias = localities[static_cast<std::size_t>(bozen - 1)];
    EXPECT_EQ(alias.Pv, "BZ");
    EXPECT_EQ(alias.Cap, "39100");
    EXPECT_EQ(alias.Bil, "BOLZANO");
    // A key of BOZEN's first three letters points at its own record, so it is found by name.
    auto keys = readRecords<TChiaveRec>(output.path() / "localita.lox");
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const auto& key) {
        return key.Chiave == "BOZ" && key.Num == bozen;
    }));

    // The postal-code and province orderings list BOLZANO once and BOZEN never.
    std::vector<int> underCode, inProvince;
    for (const auto& entry : readRecords<TCapIndiceRec>(output.path() / "locacap.cod"))
        if (entry.Cap == "39100")
            underCode.push_back(entry.Num);
    for (const auto& entry : readRecords<TPvIndiceRec>(output.path() / "locapv.cod"))
        if (localities[static_cast<std::size_t>(entry.Num - 1)].Pv == "BZ")
            inProvince.push_back(entry.Num);
    EXPECT_EQ(underCode, std::vector<int>{bolzano});
    EXPECT_EQ(inProvince, std::vector<int>{bolzano});
}

// One rejected alias: the test name, the change made to the good sources, and the start of the
// error it must cause.
struct BadAlias {
    const char* name;
    std::function<void(SourceFixture&)> spoil;
    const char* expected;
};

// Lets gtest print a case by its name alone.
std::ostream& operator<<(std::ostream& out, const BadAlias& bad) {
    return out << bad.name;
}

const BadAlias kBadAliases[] = {
    {"NamesNoLocality", [](auto& f) { f.localita.back()[7] = "BOLZANA"; },
     "localita.csv:14: Alias: \"BOLZANA\" non è il nome di una località della stessa provincia"},
    {"InAnotherProvince", [](auto& f) { f.localita.back()[1] = "TN"; },
     "localita.csv:14: Alias: \"BOLZANO\" non è il nome di una località della stessa provincia"},
    {"NamesAnotherAlias",
     [](auto& f) {
         f.localita.push_back({"BOZEN-BOLZANO", "BZ", "", "39100", "", "", "", "BOZEN"});
     },
     "localita.csv:15: Alias: \"BOZEN\" non è il nome di una località della stessa provincia"},
    {"WithPostalCodes", [](auto& f) { f.localita.back()[6] = "39100"; },
     "localita.csv:14: Caps: deve essere vuoto"},
    {"RowWithoutTheAliasField", [](auto& f) { f.localita[1].pop_back(); },
     "localita.csv:3: colonne: 7 campi, ne servono 8"},
};

class AliasRejected : public ::testing::TestWithParam<BadAlias> {};

TEST_P(AliasRejected, NamingFileLineAndField) {
    TempDir source, output;
    auto sources = withAlias();
    GetParam().spoil(sources);
    sources.write(source.path());
    // The output goes into a folder that does not exist yet.
    auto result = build(source.path(), output.path() / "lumetra");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, Contains(StartsWith(GetParam().expected)))
        << ::testing::PrintToString(result.errors);
}

// CaseName gives each instance the name of its case.
INSTANTIATE_TEST_SUITE_P(BadSources, AliasRejected, ::testing::ValuesIn(kBadAliases),
                         lumetra::test::CaseName());

// An eighth column named other than Alias: the header error shows the optional column in brackets.
TEST(Alias, AHeaderOfOtherColumnsNamesTheOptionalOne) {
    TempDir source, output;
    smallSources().write(source.path());
    writeBytes(source.path() / "localita.csv",
               "Loc,Pv,Rec,Cap,Bil,Note,Caps,Alto\nROMA,RM,,00100,,,,\n");
    auto result = build(source.path(), output.path() / "lumetra");
    EXPECT_THAT(result.errors, Contains(StartsWith("localita.csv:1: intestazione: dovrebbe essere "
                                                   "\"Loc,Pv,Rec,Cap,Bil,Note,Caps[,Alias]\"")));
}

} // namespace
} // namespace lumetra::data::test
