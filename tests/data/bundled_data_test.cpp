// The bundled Italian data builds and passes every check.
#include "common/records.h"
#include "data/builder.h"
#include "data/checker.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace lumetra::data::test {
namespace {

using ::testing::IsEmpty;
namespace fs = std::filesystem;

class BundledData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        output = new TempDir;
        auto result = build(fs::path(LUMETRA_SOURCE_DIR) / "data", output->path());
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
        localities = readRecords<TLocalitaRec>(output->path() / "localita.loc");
    }
    static void TearDownTestSuite() { delete output; }

    static const TLocalitaRec& find(const std::string& loc, const std::string& pv) {
        auto it = std::find_if(localities.begin(), localities.end(),
                               [&](const auto& rec) { return rec.Loc == loc && rec.Pv == pv; });
        if (it == localities.end())
            throw std::runtime_error(loc + " not found");
        return *it;
    }

    static inline TempDir* output = nullptr;
    static inline std::vector<TLocalitaRec> localities;
};

TEST_F(BundledData, PassesTheCheck) {
    EXPECT_THAT(check(output->path()), IsEmpty());
}

TEST_F(BundledData, HoldsEveryComuneOfTheSource) {
    // Every comune once in the province ordering; beside them, the 121 with a
    // second-language name are found under it too.
    EXPECT_EQ(readRecords<TPvIndiceRec>(output->path() / "locapv.cod").size(), 7904u);
    EXPECT_EQ(localities.size(), 7904u + 121u);
    EXPECT_EQ(readRecords<TProvinciaRec>(output->path() / "cap.pv").size(), 107u);
}

TEST_F(BundledData, CityWithSeveralCodesHasTheirRangeInItsNotes) {
    const auto& roma = find("ROMA", "RM");
    EXPECT_EQ(roma.Cap, "");
    EXPECT_EQ(roma.Note, "CAP DA 00118 A 00199");
    auto entries = readRecords<TCapIndiceRec>(output->path() / "locacap.cod");
    auto romaNum = &roma - localities.data() + 1;
    auto underRoma = std::count_if(entries.begin(), entries.end(),
                                   [&](const auto& e) { return e.Num == romaNum; });
    EXPECT_GT(underRoma, 1);
}

TEST_F(BundledData, NamesAreInPostalCapitalsWithTheirSecondLanguageName) {
    EXPECT_EQ(find("FORLI'", "FC").Cap, "");
    EXPECT_EQ(find("AGLIE'", "TO").Cap, "10011");
    EXPECT_EQ(find("CITTA' DI CASTELLO", "PG").Cap, "06012");
    EXPECT_EQ(find("BOLZANO", "BZ").Bil, "BOZEN");
    EXPECT_EQ(find("FIE' ALLO SCILIAR", "BZ").Bil, "VOLS AM SCHLERN");
    EXPECT_EQ(find("DOBERDO' DEL LAGO", "GO").Bil, "DOBERDOB");
    EXPECT_EQ(find("SAN FLORIANO DEL COLLIO", "GO").Bil, "STEVERJAN");
}

TEST_F(BundledData, ACityWithFewCodesListsThemInItsNotes) {
    // "CAP" and the codes fit the notes' 34 characters up to five codes.
    const struct {
        const char* loc;
        const char* pv;
        const char* note;
    } cases[] = {
        {"BORGO D'ANAUNIA", "TN", "CAP 38013 38020"},
        {"FORLI'", "FC", "CAP 47121 47122"},
        {"ROMA", "RM", "CAP DA 00118 A 00199"},
        {"MILANO", "MI", "CAP DA 20121 A 20162"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.loc, c.pv).Note, c.note) << c.loc;
}

TEST_F(BundledData, ASecondLanguageNameIsFoundAsALocalityOfItsOwn) {
    const struct {
        const char* alias;
        const char* comune;
        const char* pv;
    } cases[] = {
        {"BOZEN", "BOLZANO", "BZ"},
        {"BRIXEN", "BRESSANONE", "BZ"},
        {"ZGONIK", "SGONICO", "TS"},
        {"STEVERJAN", "SAN FLORIANO DEL COLLIO", "GO"},
        // Named as a comune of another province is.
        {"CORVARA", "CORVARA IN BADIA", "BZ"},
    };
    const auto capEntries = readRecords<TCapIndiceRec>(output->path() / "locacap.cod");
    const auto pvEntries = readRecords<TPvIndiceRec>(output->path() / "locapv.cod");
    auto entriesLeadingTo = [&](const TLocalitaRec& rec, const auto& entries) {
        const auto num = &rec - localities.data() + 1;
        return std::count_if(entries.begin(), entries.end(),
                             [&](const auto& entry) { return entry.Num == num; });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        const auto& alias = find(c.alias, c.pv);
        const auto& comune = find(c.comune, c.pv);
        EXPECT_EQ(alias.Bil, c.comune);
        EXPECT_EQ(comune.Bil, c.alias);
        EXPECT_EQ(alias.Cap, comune.Cap);
        EXPECT_EQ(alias.Note, comune.Note);
        EXPECT_EQ(alias.Rec, comune.Rec);
        // Listed under its code and its province once, as the comune.
        EXPECT_EQ(entriesLeadingTo(alias, capEntries), 0);
        EXPECT_EQ(entriesLeadingTo(alias, pvEntries), 0);
        EXPECT_EQ(entriesLeadingTo(comune, capEntries), 1);
        EXPECT_EQ(entriesLeadingTo(comune, pvEntries), 1);
    }
    // Every postal code of every comune, and nothing more.
    EXPECT_EQ(capEntries.size(), 8570u);
}

} // namespace
} // namespace lumetra::data::test
