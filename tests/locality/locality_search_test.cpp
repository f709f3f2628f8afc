// The locality search without any window, as a command-line lookup uses it:
// the modes, the search of a text and the rows it reads, with no
// QApplication and no widget library linked.
#include "locality/locality_search.h"
#include "support/case_name.h"
#include "support/program_dir.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace lumetra::test {
namespace {

// A folder of the sample localities (or of those given) with the search open
// on it in `mode`.
struct OpenSearch {
    explicit OpenSearch(ModeId mode, const Rows& localities = sampleLocalities(),
                        const Rows& provinces = sampleProvinces())
        : dir(localities, provinces), search(QString::fromStdString(dir.path().string())) {
        search.openLocalities();
        EXPECT_TRUE(search.loadProvinces());
        PreparedMode prepared = search.prepareMode(mode);
        EXPECT_EQ(prepared.outcome(), PreparedMode::Ready);
        search.enterMode(std::move(prepared));
    }

    ProgramDir dir;
    LocalitySearch search;
};

// A page of eight rows from the first entry that text begins; from the first
// entry of its key's run when the key alone decides, and from the run's start
// (or the ordering's) when no entry begins it.
struct Page {
    bool found = false;
    LocalityRows rows;
};

Page lookUp(LocalitySearch& search, const QString& text) {
    const std::optional<Run> run = search.keyRun(text);
    int first = run ? run->first : 1;
    bool found = run.has_value();
    if (!search.keyDecides(text)) {
        const int at = search.scanRun(run, text);
        found = at > 0;
        if (found)
            first = at;
    }
    search.fill(first - 1, 8);
    return {found, search.rows()};
}

struct LookupCase {
    const char* name;
    ModeId mode;
    const char* text;
    bool found;
    const char* firstName; // the name in the page's first row
    const char* code;      // and the postal code it shows
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class Lookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(Lookup, ShowsThePageOfTheFirstEntryTheTextBegins) {
    const LookupCase& c = GetParam();
    OpenSearch open(c.mode);
    const Page page = lookUp(open.search, c.text);
    EXPECT_EQ(page.found, c.found);
    ASSERT_FALSE(page.rows.names.isEmpty());
    EXPECT_EQ(page.rows.names.first(), QString::fromUtf8(c.firstName));
    EXPECT_EQ(page.rows.codes.first(), QString::fromUtf8(c.code));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Lookup,
    ::testing::Values(
        LookupCase{"NameScannedWithinItsKeysRun", LocalityMode, "ABBI", true, "ABBIATEGRASSO",
                   "20081"},
        LookupCase{"NameOfTheKeyAlone", LocalityMode, "RO", true, "RO", "44030"},
        LookupCase{"LastName", LocalityMode, "ZUG", true, "ZUGLIO", "33020"},
        LookupCase{"NameThatBeginsNoEntry", LocalityMode, "ABX", false, "ABANO TERME", "35031"},
        LookupCase{"CodeOfACityWithSeveral", CapMode, "70123", true, "BARI", "70123"},
        LookupCase{"FirstCodeOfItsRun", CapMode, "7012", true, "BARI", "70121"},
        LookupCase{"CodeThatBeginsNoEntry", CapMode, "99999", false, "ROMA", "00118"},
        LookupCase{"Province", ProvinceMode, "MI", true, "ABBIATEGRASSO", "20081"},
        // A city with several codes shows none of its own, by name and by
        // province alike: only a postal-code entry holds one.
        LookupCase{"CityWithSeveralCodesByName", LocalityMode, "ROMA", true, "ROMA", ""},
        LookupCase{"CityWithSeveralCodesByProvince", ProvinceMode, "RM", true, "ROMA", ""},
        LookupCase{"CityWithSeveralCodesFirstInItsProvince", ProvinceMode, "BA", true, "BARI", ""},
        LookupCase{"ProvinceThatIsNone", ProvinceMode, "XX", false, "ACQUI TERME", "15011"}),
    CaseName());

TEST(LocalitySearch, RowsHoldEveryFieldOfTheLocalitiesRead) {
    OpenSearch open(LocalityMode);
    const Page page = lookUp(open.search, "BOL");
    const LocalityRows& rows = page.rows;
    ASSERT_GE(rows.names.size(), 2);
    EXPECT_EQ(rows.names.mid(0, 2), (QStringList{"BOLOGNA", "BOLZANO"}));
    EXPECT_EQ(rows.provinces[1], "BZ");
    EXPECT_EQ(rows.secondNames[1], "BOZEN");
    EXPECT_EQ(open.search.provinces().nameOf(rows.provinces[1]), "Bolzano");
    for (const QStringList* list :
         {&rows.provinces, &rows.codes, &rows.offices, &rows.secondNames, &rows.notes})
        EXPECT_EQ(list->size(), rows.names.size());

    const Page notes = lookUp(open.search, "ABBIATEGRASSO");
    EXPECT_EQ(notes.rows.notes.first(), "FRAZIONE DI PROVA");
}

// The last province whose code begins the text names it; none for an empty one.
TEST(LocalitySearch, ProvinceNamesByTheirCodes) {
    OpenSearch open(LocalityMode);
    const ProvinceTable& provinces = open.search.provinces();
    EXPECT_TRUE(provinces.loaded);
    EXPECT_EQ(provinces.nameOf("FC"), "Forli'-Cesena");
    EXPECT_EQ(provinces.nameOf("B"), "Bologna");
    EXPECT_EQ(provinces.nameOf(""), "");
    EXPECT_EQ(provinces.nameOf("ZZ"), "");
}

// A mode whose file is missing is refused, and the mode in use goes on.
TEST(LocalitySearch, AModeWithAFileMissingLeavesTheModeInUse) {
    OpenSearch open(LocalityMode);
    const int localities = open.search.recordCount();
    open.dir.remove("locacap.cod");
    open.dir.remove("locapv.cox");
    EXPECT_EQ(open.search.prepareMode(CapMode).outcome(), PreparedMode::OrderingMissing);
    EXPECT_EQ(open.search.prepareMode(ProvinceMode).outcome(), PreparedMode::IndexMissing);
    EXPECT_EQ(open.search.mode(), LocalityMode);
    EXPECT_EQ(open.search.recordCount(), localities);
    EXPECT_EQ(lookUp(open.search, "MILANO").rows.names.first(), "MILANO");
}

// Files written over in place are noticed, and forgetting them leaves
// nothing loaded.
TEST(LocalitySearch, FilesWrittenOverInPlaceAreNoticed) {
    OpenSearch open(CapMode);
    lookUp(open.search, "20");
    EXPECT_FALSE(open.search.filesChanged());
    std::ofstream(open.dir / "locacap.cod", std::ios::app) << "written over";
    EXPECT_TRUE(open.search.filesChanged());
    open.search.forget();
    EXPECT_FALSE(open.search.filesChanged());
    EXPECT_EQ(open.search.recordCount(), 0);
    EXPECT_TRUE(open.search.rows().names.isEmpty());
}

// A file of the mode in use replaced by another under its name (a rename, as
// package upgrades and copy tools do it), or the whole folder rebuilt, is a
// change of the files as one written over is: noticed by the search, which
// watches its folder, and by a lookup that looks at its files itself. A name
// removed, or another file of the folder written, is none.
TEST(LocalitySearch, FilesReplacedUnderTheirNamesAreNoticed) {
    const struct {
        const char* name;
        std::function<void(const ProgramDir&)> change;
        bool changed;
    } cases[] = {
        {"Nothing", [](const ProgramDir&) {}, false},
        {"WrittenOver",
         [](const ProgramDir& d) { std::ofstream(d / "locacap.cox", std::ios::app) << "x"; }, true},
        {"IndexReplacedByARename",
         [](const ProgramDir& d) {
             std::filesystem::copy_file(d / "locacap.cox", d / "new.cox");
             std::filesystem::rename(d / "new.cox", d / "locacap.cox");
         },
         true},
        {"LocalitiesReplacedByARename",
         [](const ProgramDir& d) {
             std::filesystem::copy_file(d / "localita.loc", d / "new.loc");
             std::filesystem::rename(d / "new.loc", d / "localita.loc");
         },
         true},
        {"FolderRebuilt",
         [](const ProgramDir& d) { d.rebuild(sampleLocalities(), sampleProvinces()); }, true},
        {"OrderingRemoved", [](const ProgramDir& d) { d.remove("locacap.cod"); }, false},
        {"AnotherModesFileReplaced",
         [](const ProgramDir& d) {
             std::filesystem::copy_file(d / "locapv.cod", d / "new.cod");
             std::filesystem::rename(d / "new.cod", d / "locapv.cod");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSearch watched(CapMode);
        // As lumetra-cerca opens its files: unwatched.
        const ProgramDir dir{sampleLocalities(), sampleProvinces()};
        LocalityLookup looking(dir.path().string());
        looking.openLocalities();
        looking.enterMode(looking.prepareMode(CapMode));
        EXPECT_FALSE(watched.search.filesChanged());
        EXPECT_FALSE(looking.filesChanged());

        c.change(watched.dir);
        c.change(dir);
        EXPECT_EQ(watched.search.filesChanged(), c.changed) << "watched";
        EXPECT_EQ(looking.filesChanged(), c.changed) << "unwatched";
    }
}

// A mode entered after a rebuild reads the new data set, named through the
// program's folder.
TEST(LocalitySearch, AModeEnteredAfterARebuildReadsTheNewSet) {
    OpenSearch open(LocalityMode);
    open.dir.rebuild(numberedLocalities(20), sampleProvinces());
    open.search.enterMode(open.search.prepareMode(LocalityMode));
    EXPECT_EQ(open.search.recordCount(), 20);
    EXPECT_EQ(lookUp(open.search, "L01").rows.names.first(), "L010");
}

// The codes of a row: the one it shows, else every code of a comune with
// several, else the ones the notes of another name of such a comune list;
// without locacap.cod, the ones any notes list.
TEST(LocalitySearch, GivesEveryCodeOfARowThatShowsNone) {
    Rows localities = {
        {"FORLI'", "FC", "", "", "", "CAP 47121 47122", "47121 47122", ""},
        {"ROMA", "RM", "", "", "", "CAP DA 00118 A 00199", "00118 00119 00120 00199", ""},
        {"PESARO", "PU", "", "", "", "CAP 61121 61122", "61121 61122", ""},
        {"MONTECICCARDO", "PU", "", "", "PESARO", "CAP 61121 61122", "", "PESARO"},
        {"ZUGLIO", "UD", "", "33020", "", "", "", ""},
    };
    // The data builder wants more than eight localities.
    for (std::vector<std::string> row : numberedLocalities(8)) {
        row.push_back("");
        localities.push_back(row);
    }
    const Rows provinces = {{"FC", "Forli'-Cesena"},
                            {"RM", "Roma"},
                            {"PU", "Pesaro e Urbino"},
                            {"UD", "Udine"},
                            {"MI", "Milano"}};
    const struct {
        const char* name;
        ModeId mode;
        const char* text;
        bool withoutCapOrdering;
        const char* codes;
    } cases[] = {
        {"ListedInTheNotes", LocalityMode, "FORLI'", false, "47121 47122"},
        {"ARangeInTheNotes", LocalityMode, "ROMA", false, "00118 00119 00120 00199"},
        {"AnotherName", LocalityMode, "MONTECICCARDO", false, "61121 61122"},
        {"ItsOwn", LocalityMode, "ZUGLIO", false, "33020"},
        {"FoundUnder", CapMode, "00120", false, "00120"},
        {"ListedWithoutTheOrdering", LocalityMode, "FORLI'", true, "47121 47122"},
        {"ARangeWithoutTheOrdering", LocalityMode, "ROMA", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSearch open(c.mode, localities, provinces);
        if (c.withoutCapOrdering)
            open.dir.remove("locacap.cod");
        const Page page = lookUp(open.search, c.text);
        ASSERT_TRUE(page.found);
        EXPECT_EQ(open.search.codesOf(0), c.codes);
    }
    OpenSearch open(LocalityMode, localities, provinces);
    lookUp(open.search, "ZUGLIO");
    EXPECT_EQ(open.search.codesOf(1), "");
    EXPECT_EQ(open.search.codesOf(-1), "");
}

// The text of the last search: the same text again searches nothing.
TEST(LocalitySearch, TakesEachTextOnce) {
    OpenSearch open(LocalityMode);
    EXPECT_FALSE(open.search.takeText(""));
    EXPECT_TRUE(open.search.takeText("MI"));
    EXPECT_FALSE(open.search.takeText("MI"));
    EXPECT_EQ(open.search.lastText(), "MI");
}

} // namespace
} // namespace lumetra::test
