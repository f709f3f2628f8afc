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

// Builds the source tree's data folder once per suite into a heap-held temporary folder and keeps
// localita.loc in memory, so each test reads the same output and finds records by name and
// province.
class BundledData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer so the folder outlives every test of the suite; TearDownTestSuite
        // deletes it.
        output = new TempDir;
        auto result = build(fs::path(LUMETRA_SOURCE_DIR) / "data", output->path());
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
        // Kept in file order, so an element's index plus one is its 1-based record number, the
        // value the orderings' Num fields hold.
        localities = readRecords<TLocalitaRec>(output->path() / "localita.loc");
    }
    static void TearDownTestSuite() { delete output; }

    // Linear search on both name and province, since a name can recur in two provinces (as SAMONE
    // in TO and TN); throws when nothing matches, which gtest reports as the test's failure. The
    // reference points into localities, so subtracting localities.data() gives the record's index.
    static const TLocalitaRec& find(const std::string& loc, const std::string& pv) {
        auto it = std::find_if(localities.begin(), localities.end(),
                               [&](const auto& rec) { return rec.Loc == loc && rec.Pv == pv; });
        if (it == localities.end())
            throw std::runtime_error(loc + " not found");
        return *it;
    }

    // Static inline members are shared with BundledAliases, whose setup reuses the same build.
    static inline TempDir* output = nullptr;
    static inline std::vector<TLocalitaRec> localities;
};

TEST_F(BundledData, PassesTheCheck) {
    EXPECT_THAT(check(output->path()), IsEmpty());
}

TEST_F(BundledData, HoldsEveryComuneOfTheSource) {
    // Every comune of 21 August 2026 once in the province ordering; beside
    // them, the 121 with a second-language name are found under it too, and
    // 29 comuni of 2020 under their former names.
    EXPECT_EQ(readRecords<TPvIndiceRec>(output->path() / "locapv.cod").size(), 7894u);
    // 7894 + 121 + 29 = 8044 records: the aliases and former names get records of their own but no
    // province entry, which is why the two counts differ.
    EXPECT_EQ(localities.size(), 7894u + 121u + 29u);
    EXPECT_EQ(readRecords<TProvinciaRec>(output->path() / "cap.pv").size(), 110u);
    // Every postal code of every comune, and nothing more.
    EXPECT_EQ(readRecords<TCapIndiceRec>(output->path() / "locacap.cod").size(), 8456u);
}

// A city with many codes has an empty Cap field; its codes live only in the postal-code ordering
// and its note.
TEST_F(BundledData, CityWithSeveralCodesHasTheirRangeInItsNotes) {
    const auto& roma = find("ROMA", "RM");
    EXPECT_EQ(roma.Cap, "");
    EXPECT_EQ(roma.Note, "CAP DA 00118 A 00199");
    auto entries = readRecords<TCapIndiceRec>(output->path() / "locacap.cod");
    // Pointer difference gives the 0-based index; adding one turns it into the record number an
    // entry's Num holds.
    auto romaNum = &roma - localities.data() + 1;
    auto underRoma = std::count_if(entries.begin(), entries.end(),
                                   [&](const auto& e) { return e.Num == romaNum; });
    EXPECT_GT(underRoma, 1);
}

// "CAP" plus five 5-digit codes, each after a space, takes 3 + 5 × 6 = 33 characters and fits; a
// sixth would take 39, so Roma and Milano, with 73 and 38 codes, get the "CAP DA first A last"
// range instead.
TEST_F(BundledData, ACityWithFewCodesListsThemInItsNotes) {
    // "CAP" and the codes fit the notes' 34 characters up to five codes.
    const struct {
        const char* loc;
        const char* pv;
        const char* note;
    } cases[] = {
        {"VERBANIA", "VB", "CAP 28921 28922 28923 28924 28925"},
        {"FORLI'", "FC", "CAP 47121 47122"},
        {"ROMA", "RM", "CAP DA 00118 A 00199"},
        {"MILANO", "MI", "CAP DA 20121 A 20162"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.loc, c.pv).Note, c.note) << c.loc;
}

TEST_F(BundledData, TheLargeCitiesAreFoundUnderEveryCodeOfTheSource) {
    const struct {
        const char* loc;
        const char* pv;
        // long, so the EXPECT_EQ against count_if's signed difference_type compares without a sign
        // mismatch.
        long codes;
    } cases[] = {{"ROMA", "RM", 73}, {"MILANO", "MI", 38}, {"VENEZIA", "VE", 17}};
    const auto entries = readRecords<TCapIndiceRec>(output->path() / "locacap.cod");
    for (const auto& c : cases) {
        // Counts every postal-code entry pointing at the city's record number; each code of the
        // source gives one entry.
        const auto num = &find(c.loc, c.pv) - localities.data() + 1;
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const auto& e) { return e.Num == num; }),
                  c.codes)
            << c.loc;
    }
}

TEST_F(BundledData, CodesAndProvincesOf2026) {
    EXPECT_EQ(find("SEGRATE", "MI").Cap, "20054");
    EXPECT_EQ(find("ARESE", "MI").Cap, "20044");
    EXPECT_EQ(find("SETTEVILLE", "BL").Cap, "32038");
    EXPECT_EQ(find("MISILISCEMI", "TP").Cap, "91031");
    EXPECT_EQ(find("CARBONIA", "CI").Cap, "09013");
    EXPECT_EQ(find("OLBIA", "OT").Pv, "OT");
    EXPECT_EQ(find("MONTECOPIOLO", "RN").Cap, "47868");
}

TEST_F(BundledData, NamesAreInPostalCapitalsWithTheirSecondLanguageName) {
    // Empty because Forlì has two codes, which its note lists as "CAP 47121 47122".
    EXPECT_EQ(find("FORLI'", "FC").Cap, "");
    EXPECT_EQ(find("AGLIE'", "TO").Cap, "10011");
    EXPECT_EQ(find("CITTA' DI CASTELLO", "PG").Cap, "06012");
    EXPECT_EQ(find("PRE'-SAINT-DIDIER", "AO").Cap, "11010");
    EXPECT_EQ(find("HONE", "AO").Cap, "11020");
    EXPECT_EQ(find("BOLZANO", "BZ").Bil, "BOZEN");
    EXPECT_EQ(find("FIE' ALLO SCILIAR", "BZ").Bil, "VOLS AM SCHLERN");
    EXPECT_EQ(find("FUNES", "BZ").Bil, "VILLNOSS");
    EXPECT_EQ(find("DOBERDO' DEL LAGO", "GO").Bil, "DOBERDOB");
    EXPECT_EQ(find("SAN FLORIANO DEL COLLIO", "GO").Bil, "STEVERJAN");
    EXPECT_EQ(find("SAN GIOVANNI DI FASSA", "TN").Bil, "SEN JAN");
    EXPECT_EQ(find("SENALE-SAN FELICE", "BZ").Bil, "U.L. FRAU IM WALDE-ST. FELIX");
}

// Entries of the postal-code and province orderings that lead to a record.
class BundledAliases : public BundledData {
protected:
    // Runs the base setup first, so output and localities exist before the two orderings are read
    // from that same build; each suite builds its own output.
    static void SetUpTestSuite() {
        BundledData::SetUpTestSuite();
        capEntries = readRecords<TCapIndiceRec>(output->path() / "locacap.cod");
        pvEntries = readRecords<TPvIndiceRec>(output->path() / "locapv.cod");
    }

    // Template because both TCapIndiceRec and TPvIndiceRec carry a Num field; the count says how
    // many entries of that ordering name the record.
    template <class Entry>
    static long entriesLeadingTo(const TLocalitaRec& rec, const std::vector<Entry>& entries) {
        const auto num = &rec - localities.data() + 1;
        return std::count_if(entries.begin(), entries.end(),
                             [&](const Entry& entry) { return entry.Num == num; });
    }

    // An alias leads to its comune: the comune's name as its second line,
    // the comune's code, and neither ordering lists it.
    static void expectLeadsTo(const TLocalitaRec& alias, const TLocalitaRec& comune) {
        // The alias's second line holds the comune's name, so a search on the alias shows where it
        // leads.
        EXPECT_EQ(alias.Bil, comune.Loc);
        EXPECT_EQ(alias.Cap, comune.Cap);
        EXPECT_EQ(alias.Rec, comune.Rec);
        // Zero entries in both orderings keep aliases out of postal-code and province listings,
        // while the comune itself appears exactly once per province.
        EXPECT_EQ(entriesLeadingTo(alias, capEntries), 0);
        EXPECT_EQ(entriesLeadingTo(alias, pvEntries), 0);
        EXPECT_EQ(entriesLeadingTo(comune, pvEntries), 1);
    }

    static inline std::vector<TCapIndiceRec> capEntries;
    static inline std::vector<TPvIndiceRec> pvEntries;
};

TEST_F(BundledAliases, ASecondLanguageNameIsFoundAsALocalityOfItsOwn) {
    const struct {
        const char* alias;
        const char* comune;
        const char* pv;
    } cases[] = {
        {"BOZEN", "BOLZANO", "BZ"},
        {"BRIXEN", "BRESSANONE", "BZ"},
        {"ZGONIK", "SGONICO", "TS"},
        {"STEVERJAN", "SAN FLORIANO DEL COLLIO", "GO"},
        {"SEN JAN", "SAN GIOVANNI DI FASSA", "TN"},
        // Named as a comune of another province is.
        {"CORVARA", "CORVARA IN BADIA", "BZ"},
    };
    // SCOPED_TRACE tags any failure inside the loop, including those in expectLeadsTo, with the
    // alias being checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        const auto& alias = find(c.alias, c.pv);
        const auto& comune = find(c.comune, c.pv);
        expectLeadsTo(alias, comune);
        // The link runs both ways: the comune's second-language field names the alias that leads
        // to it.
        EXPECT_EQ(comune.Bil, c.alias);
        EXPECT_EQ(alias.Note, comune.Note);
        // These comuni each have a single code, so exactly one postal-code entry leads to them.
        EXPECT_EQ(entriesLeadingTo(comune, capEntries), 1);
    }
}

// The 18 comuni of 2020 that have ceased are found by their former names and
// lead to the comune they are part of now; so do the 12 renamed ones. Sovizzo
// is the name of the comune of its merger.
TEST_F(BundledAliases, AFormerNameLeadsToTheComuneOfToday) {
    const struct {
        const char* former;
        const char* today;
        const char* pv;
        const char* note;
    } cases[] = {
        {"ALANO DI PIAVE", "SETTEVILLE", "BL", "EX COMUNE"},
        {"QUERO VAS", "SETTEVILLE", "BL", "EX COMUNE"},
        {"ALBAREDO ARNABOLDI", "CAMPOSPINOSO ALBAREDO", "PV", "EX COMUNE"},
        {"BARDELLO", "BARDELLO CON MALGESSO E BREGANO", "VA", "EX COMUNE"},
        {"BREGANO", "BARDELLO CON MALGESSO E BREGANO", "VA", "EX COMUNE"},
        {"MALGESSO", "BARDELLO CON MALGESSO E BREGANO", "VA", "EX COMUNE"},
        {"CARCERI", "SANTA CATERINA D'ESTE", "PD", "EX COMUNE"},
        {"VIGHIZZOLO D'ESTE", "SANTA CATERINA D'ESTE", "PD", "EX COMUNE"},
        {"CASTEGNERO", "CASTEGNERO NANTO", "VI", "EX COMUNE"},
        {"NANTO", "CASTEGNERO NANTO", "VI", "EX COMUNE"},
        {"GAMBUGLIANO", "SOVIZZO", "VI", "EX COMUNE"},
        {"LIRIO", "MONTALTO PAVESE", "PV", "EX COMUNE"},
        {"MONTECICCARDO", "PESARO", "PU", "CAP 61121 61122"},
        {"MORANSENGO", "MORANSENGO-TONENGO", "AT", "EX COMUNE"},
        {"TONENGO", "MORANSENGO-TONENGO", "AT", "EX COMUNE"},
        {"RONAGO", "UGGIATE CON RONAGO", "CO", "EX COMUNE"},
        {"UGGIATE-TREVANO", "UGGIATE CON RONAGO", "CO", "EX COMUNE"},
        {"CALLIANO", "CALLIANO MONFERRATO", "AT", "NOME PRECEDENTE"},
        {"CAMPOSPINOSO", "CAMPOSPINOSO ALBAREDO", "PV", "NOME PRECEDENTE"},
        {"CASORZO", "CASORZO MONFERRATO", "AT", "NOME PRECEDENTE"},
        {"GRANA", "GRANA MONFERRATO", "AT", "NOME PRECEDENTE"},
        {"IONADI", "JONADI", "VV", "NOME PRECEDENTE"},
        {"MONTAGNA", "MONTAGNA SULLA STRADA DEL VINO", "BZ", "NOME PRECEDENTE"},
        {"MONTEMAGNO", "MONTEMAGNO MONFERRATO", "AT", "NOME PRECEDENTE"},
        {"MURISENGO", "MURISENGO MONFERRATO", "AL", "NOME PRECEDENTE"},
        {"PONT-CANAVESE", "PONT CANAVESE", "TO", "NOME PRECEDENTE"},
        {"POPOLI", "POPOLI TERME", "PE", "NOME PRECEDENTE"},
        {"SALORNO", "SALORNO SULLA STRADA DEL VINO", "BZ", "NOME PRECEDENTE"},
        {"TRIPI", "TRIPI - ABAKAINON", "ME", "NOME PRECEDENTE"},
    };
    // Ceased comuni carry the note "EX COMUNE" and renamed ones "NOME PRECEDENTE"; Montecicardo
    // instead carries the note "CAP 61121 61122".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.former);
        const auto& former = find(c.former, c.pv);
        expectLeadsTo(former, find(c.today, c.pv));
        EXPECT_EQ(former.Note, c.note);
    }
    // Checked again after the loop: though Gambugliano leads to it, Sovizzo is still a comune of
    // its own with exactly one province entry.
    EXPECT_EQ(entriesLeadingTo(find("SOVIZZO", "VI"), pvEntries), 1);
}

} // namespace
} // namespace lumetra::data::test
