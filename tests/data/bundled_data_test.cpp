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
    EXPECT_EQ(localities.size(), 7904u);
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

} // namespace
} // namespace lumetra::data::test
