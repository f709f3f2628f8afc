// The builder's round trip: CSV sources in, record files read back with the
// program's own readers.
#include "common/prefix_index.h"
#include "common/records.h"
#include "common/short_string.h"
#include "common/street_row.h"
#include "common/zone_cities.h"
#include "data/builder.h"
#include "data/checker.h"
#include "support/case_name.h"
#include "support/fixtures.h"
#include "support/program_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace lumetra::data::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// A key and its 1-based run start, for comparing indexes.
using Entry = std::pair<std::string, int>;

std::vector<Entry> indexEntries(const fs::path& file) {
    std::vector<Entry> entries;
    for (const auto& rec : readRecords<TChiaveRec>(file))
        entries.emplace_back(rec.Chiave, rec.Num);
    return entries;
}

class BuildRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        smallSources().write(source.path());
        auto result = build(source.path(), out());
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    }
    fs::path out() const { return output.path() / "lumetra"; }

    TempDir source, output;
};

TEST_F(BuildRoundTrip, LocalitiesAreSortedByteWiseAndEqualNamesKeepTheirSourceOrder) {
    std::vector<std::string> names, provinces;
    for (const auto& rec : readRecords<TLocalitaRec>(out() / "localita.loc")) {
        names.push_back(rec.Loc);
        provinces.push_back(rec.Pv);
    }
    EXPECT_THAT(names,
                ElementsAre("ABANO TERME", "AGLIE'", "BOLZANO", "FORLI'", "NE", "NEBBIUNO", "ROMA",
                            "ROMANO D'EZZELINO", "SAMONE", "SAMONE", "SAN MARINO", "ZUMPANO"));
    EXPECT_EQ(provinces[8], "TO");
    EXPECT_EQ(provinces[9], "TN");
}

TEST_F(BuildRoundTrip, LocalityFieldsRoundTrip) {
    auto localities = readRecords<TLocalitaRec>(out() / "localita.loc");
    const auto& bolzano = localities[2];
    EXPECT_EQ(bolzano.Bil, "BOZEN");
    EXPECT_EQ(bolzano.Cap, "39100");
    const auto& ne = localities[4];
    EXPECT_EQ(ne.Note, "FRAZ. \"CONSCENTI\", VALLE");
    EXPECT_EQ(localities[11].Rec, "ZUMPANO CENTRO");
    const auto& roma = localities[6];
    EXPECT_EQ(roma.Cap, "");
    EXPECT_EQ(roma.Note, "CAP DA 00118 A 00199");
}

TEST_F(BuildRoundTrip, LocalityIndexHasOneKeyPerRunAndATwoLetterNameGivesATwoCharacterKey) {
    EXPECT_THAT(indexEntries(out() / "localita.lox"),
                ElementsAre(Entry{"ABA", 1}, Entry{"AGL", 2}, Entry{"BOL", 3}, Entry{"FOR", 4},
                            Entry{"NE", 5}, Entry{"NEB", 6}, Entry{"ROM", 7}, Entry{"SAM", 9},
                            Entry{"SAN", 11}, Entry{"ZUM", 12}));
}

TEST_F(BuildRoundTrip, PostalCodeOrderingHasAnEntryPerCodeOfEachLocality) {
    std::vector<Entry> entries;
    for (const auto& rec : readRecords<TCapIndiceRec>(out() / "locacap.cod"))
        entries.emplace_back(rec.Cap, rec.Num);
    // Roma (7) under each of its three codes, Forlì (4) under both; the two
    // localities sharing 10011 ordered by record number.
    EXPECT_THAT(entries, ElementsAre(Entry{"00118", 7}, Entry{"00121", 7}, Entry{"00199", 7},
                                     Entry{"10011", 2}, Entry{"10011", 9}, Entry{"16040", 5},
                                     Entry{"28010", 6}, Entry{"35031", 1}, Entry{"36060", 8},
                                     Entry{"38059", 10}, Entry{"39100", 3}, Entry{"47121", 4},
                                     Entry{"47122", 4}, Entry{"47890", 11}, Entry{"87040", 12}));
    EXPECT_THAT(indexEntries(out() / "locacap.cox"),
                ElementsAre(Entry{"001", 1}, Entry{"100", 4}, Entry{"160", 6}, Entry{"280", 7},
                            Entry{"350", 8}, Entry{"360", 9}, Entry{"380", 10}, Entry{"391", 11},
                            Entry{"471", 12}, Entry{"478", 14}, Entry{"870", 15}));
}

TEST_F(BuildRoundTrip, ProvinceOrderingGroupsLocalitiesByProvinceAndLeavesOutThoseWithout) {
    RecordFile entries;
    ASSERT_TRUE(entries.open((out() / "locapv.cod").string(), TPvIndiceRec::Size));
    std::vector<Entry> pvEntries;
    while (!entries.eof()) {
        auto record = entries.read();
        pvEntries.emplace_back(readShortString(record, 0, 2), TPvIndiceRec::decode(record).Num);
    }
    EXPECT_THAT(pvEntries,
                ElementsAre(Entry{"BZ", 3}, Entry{"CS", 12}, Entry{"FC", 4}, Entry{"GE", 5},
                            Entry{"NO", 6}, Entry{"PD", 1}, Entry{"RM", 7}, Entry{"TN", 10},
                            Entry{"TO", 2}, Entry{"TO", 9}, Entry{"VI", 8}));
    EXPECT_THAT(indexEntries(out() / "locapv.cox"),
                ElementsAre(Entry{"BZ", 1}, Entry{"CS", 2}, Entry{"FC", 3}, Entry{"GE", 4},
                            Entry{"NO", 5}, Entry{"PD", 6}, Entry{"RM", 7}, Entry{"TN", 8},
                            Entry{"TO", 9}, Entry{"VI", 11}));
}

TEST_F(BuildRoundTrip, ProvinceTableKeepsTheSourceOrderInWindows1252) {
    auto provinces = readRecords<TProvinciaRec>(out() / "cap.pv");
    ASSERT_EQ(provinces.size(), 10u);
    EXPECT_EQ(provinces[0].Pv, "RM");
    EXPECT_EQ(provinces[4].Nome, "Forl\xEC-Cesena");
}

TEST_F(BuildRoundTrip, StreetsAreSortedAndCivicTextsStoredOnceNumberedFromOne) {
    const auto roma = streetPaths(out().string(), "roma");
    std::vector<std::pair<std::string, int>> streets;
    for (const auto& rec : readRecords<TViaRec>(roma.streets))
        streets.emplace_back(rec.Via, rec.Civ);
    EXPECT_THAT(streets,
                ElementsAre(Entry{"ANAGNINA", 1}, Entry{"APPIA ANTICA", 0}, Entry{"APPIA NUOVA", 1},
                            Entry{"AURELIA", 0}, Entry{"CASSIA", 2}, Entry{"CORSO", 0},
                            Entry{"FLAMINIA", 0}, Entry{"NAVONA", 3}, Entry{"TIBURTINA", 0}));
    std::vector<std::string> texts;
    for (const auto& rec : readRecords<TCivicoRec>(roma.civici))
        texts.push_back(rec.Testo);
    EXPECT_THAT(texts, ElementsAre("DA 1 A 99", "PARI", "TUTTI"));
    EXPECT_THAT(indexEntries(roma.index),
                ElementsAre(Entry{"ANA", 1}, Entry{"APP", 2}, Entry{"AUR", 4}, Entry{"CAS", 5},
                            Entry{"COR", 6}, Entry{"FLA", 7}, Entry{"NAV", 8}, Entry{"TIB", 9}));
}

TEST_F(BuildRoundTrip, StreetRowCarriesItsFieldsAndCivicText) {
    const auto roma = streetPaths(out().string(), "roma");
    RecordFile streets, civici;
    ASSERT_TRUE(streets.open(roma.streets, TViaRec::Size));
    ASSERT_TRUE(civici.open(roma.civici, TCivicoRec::Size));
    streets.seek(4);
    auto row = ReadStreetRow(streets, civici, true);
    EXPECT_EQ(row.Via, "CASSIA");
    EXPECT_EQ(row.Denom, "VIA");
    EXPECT_EQ(row.Pv, "RM");
    EXPECT_EQ(row.Cap, "00189");
    EXPECT_EQ(row.Uff, "ROMA 39");
    EXPECT_EQ(row.Civ, "PARI");
}

TEST_F(BuildRoundTrip, CityWithoutCivicTextsHasNoCivicFile) {
    const auto milano = streetPaths(out().string(), "milano");
    EXPECT_TRUE(fs::exists(milano.streets));
    EXPECT_FALSE(fs::exists(milano.civici));
    EXPECT_EQ(readRecords<TViaRec>(milano.streets).front().Via, "STRADA A");
}

TEST_F(BuildRoundTrip, ProgramLookupFindsTheRunOfATypedKey) {
    std::vector<std::string> keys;
    std::vector<int> starts;
    RecordFile index;
    ASSERT_TRUE(index.open((out() / "localita.lox").string(), TChiaveRec::Size));
    loadPrefixIndex(index, keys, starts);
    auto ne = findRun(keys, starts, "NE", 12);
    ASSERT_TRUE(ne);
    EXPECT_EQ(ne->first, 5);
    EXPECT_EQ(ne->last, 5);
    auto rom = findRun(keys, starts, "ROM", 12);
    ASSERT_TRUE(rom);
    EXPECT_EQ(rom->first, 7);
    EXPECT_EQ(rom->last, 8);
}

TEST_F(BuildRoundTrip, BuiltFolderPassesTheCheck) {
    EXPECT_THAT(check(out()), IsEmpty());
}

TEST_F(BuildRoundTrip, RebuildIntoTheFolderReplacesOurFilesAndLeavesOthersAlone) {
    writeBytes(out() / "lumetra", "the program");
    writeBytes(out() / "zone" / "milano.civ", "stale civic texts of an earlier build.....");
    auto sources = smallSources();
    sources.localita[0][0] = "ZUNGRI";
    sources.write(source.path());

    auto result = build(source.path(), out());

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(readBytes(out() / "lumetra"), "the program");
    EXPECT_EQ(readRecords<TLocalitaRec>(out() / "localita.loc").back().Loc, "ZUNGRI");
    EXPECT_FALSE(fs::exists(out() / "zone" / "milano.civ"));
    EXPECT_THAT(check(out()), IsEmpty());
    // No temporary folder is left beside the output.
    EXPECT_EQ(std::distance(fs::directory_iterator(output.path()), fs::directory_iterator()), 1);
}

// 32,767 records, the most 16-bit record numbers reach, in every ordering
// and in a city's street file: built, every number in place, and passing
// the check; one postal-code entry more is refused (one row more, in
// build_errors_test.cpp).
TEST(BuildLimits, TheMostRecordsSixteenBitNumbersReach) {
    constexpr int Most = 32767;
    const SourceFixture atTheLimit{lumetra::test::numberedLocalities(Most),
                                   {{"MI", "Milano"}},
                                   {{"roma", lumetra::test::numberedStreets(Most)}}};
    TempDir source, output;
    atTheLimit.write(source.path());
    const auto result = build(source.path(), output.path());
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_THAT(check(output.path()), IsEmpty());
    // Sorted byte-wise, L9999 comes last; every entry of the other two
    // orderings leads to a locality of its own.
    const auto localities = readRecords<TLocalitaRec>(output.path() / "localita.loc");
    ASSERT_EQ(localities.size(), std::size_t{Most});
    EXPECT_EQ(localities.back().Loc, "L9999");
    auto everyLocalityOnce = [](const auto& entries) {
        std::vector<int> nums;
        for (const auto& entry : entries)
            nums.push_back(entry.Num);
        std::sort(nums.begin(), nums.end());
        std::vector<int> expected(Most);
        std::iota(expected.begin(), expected.end(), 1);
        return nums == expected;
    };
    EXPECT_TRUE(everyLocalityOnce(readRecords<TCapIndiceRec>(output.path() / "locacap.cod")));
    EXPECT_TRUE(everyLocalityOnce(readRecords<TPvIndiceRec>(output.path() / "locapv.cod")));
    EXPECT_EQ(indexEntries(output.path() / "localita.lox").back(), (Entry{"L99", 32658}));
    const auto streets = readRecords<TViaRec>(output.path() / "zone" / "roma.loc");
    ASSERT_EQ(streets.size(), std::size_t{Most});
    EXPECT_EQ(streets.back().Via, "VIA S9999");

    SourceFixture oneCodeMore = atTheLimit;
    oneCodeMore.zone.clear();
    oneCodeMore.localita[0][6] = "10000 99999";
    TempDir more, refused;
    oneCodeMore.write(more.path());
    const auto failed = build(more.path(), refused.path() / "lumetra");
    EXPECT_FALSE(failed.ok);
    EXPECT_THAT(failed.errors, ::testing::Contains(::testing::StartsWith(
                                   "localita.csv:32769: Caps: 32768 voci per C.A.P.")))
        << ::testing::PrintToString(failed.errors);
    EXPECT_FALSE(fs::exists(refused.path() / "lumetra"));
}

// A source CSV as a spreadsheet saves it, beginning with a UTF-8 byte order
// mark, builds exactly as the same file without it.
TEST(BuildSources, AByteOrderMarkAtTheStartOfAFileChangesNothing) {
    TempDir source, plain;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), plain.path() / "out").ok);
    const auto expected = snapshot(plain.path() / "out");

    for (const char* file : {"localita.csv", "province.csv", "zone/roma.csv"}) {
        TempDir marked, output;
        smallSources().write(marked.path());
        writeBytes(marked.path() / file, "\xEF\xBB\xBF" + readBytes(marked.path() / file));

        auto result = build(marked.path(), output.path() / "out");

        ASSERT_TRUE(result.ok) << file << ": " << ::testing::PrintToString(result.errors);
        EXPECT_EQ(snapshot(output.path() / "out"), expected) << file;
    }
}

struct OutputName {
    const char* name;
    const char* written; // OUTPUT as given, in a folder holding "out" and "link" -> "out"
};

std::ostream& operator<<(std::ostream& out, const OutputName& c) {
    return out << c.name;
}

const OutputName OutputNames[] = {
    {"Plain", "out"},
    {"TrailingSlash", "out/"},
    {"LinkToTheFolder", "link"},
    {"LinkWithTrailingSlash", "link/"},
};

class BuildOutputName : public ::testing::TestWithParam<OutputName> {};

// However OUTPUT is written, the folder "out" is built and rebuilt whole,
// nothing is left beside it, and the link to it stays a link.
TEST_P(BuildOutputName, BuildsAndRebuildsTheFolderItNames) {
    TempDir source, reference, work;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), reference.path() / "out").ok);
    const auto expected = snapshot(reference.path() / "out");
    fs::create_directory(work.path() / "out");
    fs::create_directory_symlink("out", work.path() / "link");
    const auto given = work.path().string() + "/" + GetParam().written;

    for (int run = 1; run <= 2; ++run) {
        auto result = build(source.path(), given);

        ASSERT_TRUE(result.ok) << run << ": " << ::testing::PrintToString(result.errors);
        EXPECT_EQ(snapshot(work.path() / "out"), expected) << run;
        EXPECT_TRUE(fs::is_symlink(work.path() / "link")) << run;
        EXPECT_EQ(fs::read_symlink(work.path() / "link"), "out") << run;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_THAT(names, ::testing::UnorderedElementsAre("out", "link")) << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BuildOutputName, ::testing::ValuesIn(OutputNames),
                         lumetra::test::CaseName());

// Names may be written as their sources write them: the builder stores them
// in the postal capital form the search boxes write, and names already in
// that form build exactly as before.
TEST_F(BuildRoundTrip, NamesAreStoredInThePostalCapitalForm) {
    auto written = smallSources();
    for (auto& row : written.localita)
        row.emplace_back();
    written.localita[3][0] = "Agliè";
    written.localita[7] = {"Bolzano", "BZ", "", "39100", "Bozen", "", "", ""};
    written.localita[9][0] = "Forlì";
    written.localita[11][0] = "Romano d’Ezzelino";
    written.localita.push_back({"Bozen", "BZ", "", "39100", "Bolzano", "", "", "Bolzano"});
    written.zone["roma"][2][0] = "Navòna";
    auto capitals = smallSources();
    for (auto& row : capitals.localita)
        row.emplace_back();
    capitals.localita.push_back({"BOZEN", "BZ", "", "39100", "BOLZANO", "", "", "BOLZANO"});

    TempDir writtenSource, capitalsSource, fromWritten, fromCapitals;
    written.write(writtenSource.path());
    capitals.write(capitalsSource.path());
    auto result = build(writtenSource.path(), fromWritten.path());
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    ASSERT_TRUE(build(capitalsSource.path(), fromCapitals.path()).ok);

    EXPECT_EQ(snapshot(fromWritten.path()), snapshot(fromCapitals.path()));
    auto localities = readRecords<TLocalitaRec>(fromWritten.path() / "localita.loc");
    EXPECT_EQ(localities[1].Loc, "AGLIE'");
    EXPECT_EQ(localities[2].Bil, "BOZEN");
}

// The street directories alone: only the zone folder is rebuilt, from a
// source that needs no locality files, and a zone folder that is a link to a
// folder elsewhere (as the installed program's is) stays a link, the folder
// it names rebuilt. OUTPUT is the program's folder or the folder the link
// leads into.
const OutputName StreetsOutputs[] = {
    {"ProgramFolderWhoseZoneIsALink", "program"},
    {"ProgramFolderWithTrailingSlash", "program/"},
    {"FolderTheLinkLeadsInto", "var"},
};

class BuildStreets : public ::testing::TestWithParam<OutputName> {
protected:
    // A whole build for reference; a program folder built without cities,
    // its zone a link to var/zone, which holds a city the sources do not
    // have (Napoli, as the reference's Roma); sources with the cities alone.
    BuildStreets() {
        fs::create_directory(reference.path() / "whole");
        smallSources().write(reference.path() / "whole");
        EXPECT_TRUE(build(reference.path() / "whole", reference.path() / "out").ok);
        auto noCities = smallSources();
        noCities.zone.clear();
        fs::create_directory(reference.path() / "whole-without-cities");
        noCities.write(reference.path() / "whole-without-cities");
        EXPECT_TRUE(build(reference.path() / "whole-without-cities", program()).ok);
        fs::create_directories(zone());
        for (const char* extension : {".loc", ".lox", ".civ"})
            fs::copy_file(reference.path() / "out" / "zone" / ("roma" + std::string(extension)),
                          zone() / ("napoli" + std::string(extension)));
        fs::create_directory_symlink("../var/zone", program() / "zone");

        SourceFixture streets;
        streets.zone = smallSources().zone;
        streets.write(source.path());
        fs::remove(source.path() / "localita.csv");
        fs::remove(source.path() / "province.csv");
    }

    fs::path program() const { return work.path() / "program"; }
    fs::path zone() const { return work.path() / "var" / "zone"; }

    TempDir source, reference, work;
};

TEST_P(BuildStreets, RebuildOnlyTheZoneFolderAndKeepItsLink) {
    auto expected = snapshot(reference.path() / "out" / "zone");
    for (const char* extension : {".loc", ".lox", ".civ"})
        expected["napoli" + std::string(extension)] = expected["roma" + std::string(extension)];
    const auto programFiles = snapshot(program());

    for (int run = 1; run <= 2; ++run) {
        auto result = build(source.path(), work.path().string() + "/" + GetParam().written,
                            BuildScope::Streets);

        ASSERT_TRUE(result.ok) << run << ": " << ::testing::PrintToString(result.errors);
        EXPECT_EQ(result.summary, "File delle vie costruiti in " + zone().string() + ": 2 città");
        EXPECT_EQ(snapshot(zone()), expected) << run;
        EXPECT_EQ(snapshot(program()), programFiles) << run;
        EXPECT_EQ(fs::read_symlink(program() / "zone"), "../var/zone") << run;
        EXPECT_THAT(check(program()), IsEmpty()) << run;
        // Nothing is left beside the zone folder.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(work.path() / "var"), fs::directory_iterator()),
            1);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BuildStreets, ::testing::ValuesIn(StreetsOutputs),
                         lumetra::test::CaseName());

// On a filesystem that cannot exchange two folders, a streets build killed
// between its two renames leaves the folder the zone link names missing and
// the previous one beside it: the next build puts it back and goes on, the
// link kept and nothing left beside the folder.
TEST_F(BuildStreets, ASwitchStoppedBetweenItsTwoRenamesIsPutRightByTheNextBuild) {
    auto expected = snapshot(reference.path() / "out" / "zone");
    for (const char* extension : {".loc", ".lox", ".civ"})
        expected["napoli" + std::string(extension)] = expected["roma" + std::string(extension)];
    fs::rename(zone(), work.path() / "var" / ".zone.old-Ab12Cd");
    ASSERT_FALSE(fs::exists(program() / "zone"));

    auto result = build(source.path(), program(), BuildScope::Streets);

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(snapshot(zone()), expected);
    EXPECT_EQ(fs::read_symlink(program() / "zone"), "../var/zone");
    EXPECT_THAT(check(program()), IsEmpty());
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path() / "var"), fs::directory_iterator()),
              1);
}

// A whole build with cities cannot replace a zone folder that is a link: it
// says to build them with --zone, and leaves everything as it was.
TEST_F(BuildStreets, AWholeBuildWithCitiesLeavesALinkedZoneToTheStreetsBuild) {
    const auto programFiles = snapshot(program());
    const auto zoneFiles = snapshot(zone());

    auto result = build(reference.path() / "whole", program());

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.errors, ::testing::Contains(::testing::HasSubstr(
                                   "zone è un collegamento a una cartella: gli stradari vi si "
                                   "costruiscono con lumetra-data build --zone")));
    EXPECT_EQ(snapshot(program()), programFiles);
    EXPECT_EQ(snapshot(zone()), zoneFiles);
    EXPECT_EQ(fs::read_symlink(program() / "zone"), "../var/zone");
}

// A whole build without cities, as the installed program's localities are
// rebuilt, is the whole build's to do: the localities are new, and the zone
// stays the link it was, its cities untouched.
TEST_F(BuildStreets, AWholeBuildWithoutCitiesKeepsALinkedZone) {
    const auto zoneFiles = snapshot(zone());
    auto renamed = smallSources();
    renamed.zone.clear();
    renamed.localita[0][0] = "ZUNGRI";
    TempDir localities;
    renamed.write(localities.path());

    auto result = build(localities.path(), program());

    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    EXPECT_EQ(readRecords<TLocalitaRec>(program() / "localita.loc").back().Loc, "ZUNGRI");
    EXPECT_EQ(fs::read_symlink(program() / "zone"), "../var/zone");
    EXPECT_EQ(snapshot(zone()), zoneFiles);
}

// A street file with an error, or a source without any, leaves the zone
// folder as it was.
TEST_F(BuildStreets, ABadStreetFileOrNoneLeavesTheZoneFolderAsItWas) {
    const auto before = snapshot(zone());
    auto bad = smallSources();
    bad.zone["roma"][0][0] = "VIA APPIAµ"; // µ has no capital
    bad.write(source.path());
    TempDir empty;

    for (const auto& [from, error] :
         {std::pair{source.path(), "zone/roma.csv:2: Via"},
          std::pair{empty.path(), "zone: nessuno stradario <città>.csv in "}}) {
        auto result = build(from, program(), BuildScope::Streets);

        EXPECT_FALSE(result.ok);
        EXPECT_THAT(result.errors, ::testing::Contains(::testing::HasSubstr(error)));
        EXPECT_EQ(snapshot(zone()), before);
        EXPECT_EQ(fs::read_symlink(program() / "zone"), "../var/zone");
    }
}

} // namespace
} // namespace lumetra::data::test
