// GeoNames' places turned into frazioni beside the comuni list: which rows
// add a frazione, to which comune and province, with which codes and note,
// which are dropped and why; the reading of GeoNames' file; the record limit.
#include "data/frazioni.h"

#include "common/data_files.h"
#include "data/geonames_places.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumetra::data::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

Locality comune(const std::string& loc, const std::string& pv,
                const std::vector<std::string>& caps) {
    return {{loc, pv, "", caps.size() == 1 ? caps[0] : "", "", ""}, caps, false};
}

// A small comuni list: two comuni of Ferrara and of Crotone, cities with
// several codes, Stalettì, Reggio di Calabria, Sardinian comuni of the
// provinces made since GeoNames' data (Olbia in OT, Carbonia in CI),
// Bolzano with its German name as an alias, and a comune whose name does not
// fit a second line.
std::vector<Locality> comuni() {
    std::vector<Locality> list = {
        comune("CENTO", "FE", {"44042"}),
        comune("BONDENO", "FE", {"44012"}),
        comune("STRONGOLI", "KR", {"88816"}),
        comune("CROTONE", "KR", {"88900"}),
        comune("VENEZIA", "VE", {"30121", "30122", "30171", "30172", "30173", "30174", "30175"}),
        comune("ROMA", "RM", {"00118", "00121", "00122"}),
        comune("STALETTI'", "CZ", {"88071"}),
        comune("REGGIO DI CALABRIA", "RC", {"89121", "89122"}),
        comune("OLBIA", "OT", {"07026"}),
        comune("SASSARI", "SS", {"07100"}),
        comune("CARBONIA", "CI", {"09013"}),
        comune("CAGLIARI", "CA", {"09121", "09122"}),
        comune("BOLZANO", "BZ", {"39100"}),
        comune("SAN VALENTINO IN ABRUZZO CITERIORE", "PE", {"65020"}),
    };
    list.push_back({{"BOZEN", "BZ", "", "39100", "BOLZANO", ""}, {}, true});
    return list;
}

std::vector<TProvinciaRec> provinces() {
    std::vector<TProvinciaRec> list;
    for (const char* pv : {"FE", "KR", "VE", "RM", "CZ", "RC", "OT", "SS", "CI", "CA", "BZ", "PE"})
        list.push_back({pv, pv});
    return list;
}

// GeoNames' rows, as IT.txt gives them (its region, province, position).
std::vector<GeoNamesPlace> places() {
    const GeoNamesPlace rows[] = {
        {1, "44042", "Cento", "05", "FE", 44.727, 11.289},
        {2, "44012", "Bondeno", "05", "FE", 44.889, 11.416},
        // A code no comune has: the nearest comune of the province.
        {3, "44041", "Casumaro", "05", "FE", 44.780, 11.300},
        {4, "44045", "Renazzo", "05", "FE", 44.765, 11.286},
        {5, "88816", "Strongoli", "03", "KR", 39.266, 17.054},
        {6, "88815", "Marina Di Strongoli", "03", "KR", 39.228, 17.104},
        {7, "88900", "Crotone", "03", "KR", 39.081, 17.127},
        // One place under five codes of its comune: one frazione.
        {8, "30171", "Mestre", "20", "VE", 45.492, 12.245},
        {9, "30172", "Mestre", "20", "VE", 45.492, 12.245},
        {10, "30173", "Mestre", "20", "VE", 45.492, 12.245},
        {11, "30174", "Mestre", "20", "VE", 45.492, 12.245},
        {12, "30175", "Mestre", "20", "VE", 45.492, 12.245},
        // The comune under its generic code, and generic codes: xx100 and a
        // street-directory city's.
        {13, "30100", "Venezia", "20", "VE", 45.438, 12.335},
        {14, "30170", "Venezia Mestre", "20", "VE", 45.490, 12.240},
        {15, "00121", "Lido Di Ostia Ponente", "07", "RM", 41.732, 12.277},
        {16, "00122", "Lido Di Ostia Levante", "07", "RM", 41.790, 12.410},
        {17, "00100", "Roma", "07", "RM", 41.892, 12.511},
        {18, "00100", "Prati", "07", "RM", 41.907, 12.462},
        // Stalettì under its former code, and a place with that code.
        {19, "88069", "Staletti", "03", "CZ", 38.764, 16.539},
        {20, "88069", "Caminia", "03", "CZ", 38.760, 16.560},
        {21, "89121", "Reggio Calabria", "03", "RC", 38.110, 15.647},
        // Sassari's rows of comuni and places now of Gallura (OT), and Sud
        // Sardegna's (SU, no longer a province) now of Carbonia (CI).
        {22, "07026", "Olbia", "14", "SS", 40.923, 9.498},
        {23, "07026", "Porto Rotondo", "14", "SS", 41.030, 9.540},
        {24, "07100", "Sassari", "14", "SS", 40.727, 8.560},
        {25, "09013", "Sirai", "14", "SU", 39.170, 8.500},
        {26, "09013", "Carbonia", "14", "SU", 39.168, 8.522},
        {27, "09121", "Cagliari", "14", "CA", 39.223, 9.121},
        // Another name of a comune, alone and as the first of two.
        {28, "39100", "Bozen", "17", "BZ", 46.498, 11.355},
        {29, "39100", "Bozen/Bolzano", "17", "BZ", 46.498, 11.355},
        {30, "39100", "Gries/Bozen", "17", "BZ", 46.500, 11.330},
        {31, "65020", "San Valentino In Abruzzo Citeriore", "13", "PE", 42.233, 13.987},
        {32, "65020", "Villa Oliveti", "13", "PE", 42.240, 13.990},
        {33, "44045", "Renazzo", "05", "FE", 44.765, 11.286},
        {34, "44045", "Dodici Morelli", "05", "FE", 44.770, 11.250},
        // A letter Windows-1252 lacks, and a control character.
        {35, "44042", "Łęgowo", "05", "FE", 44.730, 11.290},
        {39, "44042", "Casum\x7Fo", "05", "FE", 44.730, 11.290},
        {36, "12345", "Nowhere", "99", "XX", 45.000, 9.000},
        // Two spellings of one place.
        {37, "44042", "Tavernelle d'Emilia", "05", "FE", 44.720, 11.280},
        {38, "44042", "Tavernelle Emilia", "05", "FE", 44.720, 11.280},
    };
    return {std::begin(rows), std::end(rows)};
}

// A locality as "LOC|PV|CAP|BIL|NOTE|CAPS".
std::string describe(const Locality& l) {
    std::string caps;
    for (const auto& code : l.caps)
        caps += (caps.empty() ? "" : " ") + code;
    return l.rec.Loc + "|" + l.rec.Pv + "|" + l.rec.Cap + "|" + l.rec.Bil + "|" + l.rec.Note + "|" +
           caps + (l.alias ? "|alias" : "");
}

TEST(Frazioni, ArePlacesThatAreNoComuneInTheComuneTheyBelongTo) {
    const Frazioni frazioni = placeFrazioni(places(), comuni(), provinces());
    std::vector<std::string> added;
    for (const auto& locality : frazioni.localities)
        added.push_back(describe(locality));
    EXPECT_THAT(
        added,
        ElementsAre("CASUMARO|FE|44041|CENTO|FRAZIONE DI CENTO|44041",
                    "RENAZZO|FE|44045|CENTO|FRAZIONE DI CENTO|44045",
                    "MARINA DI STRONGOLI|KR|88815|STRONGOLI|FRAZIONE DI STRONGOLI|88815",
                    "MESTRE|VE||VENEZIA|FRAZIONE CAP DA 30171 A 30175|30171 30172 30173 30174 "
                    "30175",
                    "LIDO DI OSTIA PONENTE|RM|00121|ROMA|FRAZIONE DI ROMA|00121",
                    "LIDO DI OSTIA LEVANTE|RM|00122|ROMA|FRAZIONE DI ROMA|00122",
                    "PORTO ROTONDO|OT|07026|OLBIA|FRAZIONE DI OLBIA|07026",
                    "SIRAI|CI|09013|CARBONIA|FRAZIONE DI CARBONIA|09013",
                    "GRIES/BOZEN|BZ|39100|BOLZANO|FRAZIONE DI BOLZANO|39100",
                    "DODICI MORELLI|FE|44045|CENTO|FRAZIONE DI CENTO|44045",
                    "TAVERNELLE D'EMILIA|FE|44042|CENTO|FRAZIONE DI CENTO|44042"));

    const FrazioniReport& r = frazioni.report;
    EXPECT_EQ(r.rows, 39u);
    EXPECT_EQ(r.comuni, 15u);
    EXPECT_EQ(r.genericCodes, 2u);
    EXPECT_EQ(r.formerCodes, 1u);
    EXPECT_EQ(r.unwritableNames, 2u);
    EXPECT_EQ(r.longComuneNames, 1u);
    EXPECT_EQ(r.withoutComune, 1u);
    EXPECT_EQ(r.placedByCode, 12u);
    EXPECT_EQ(r.placedByNearness, 5u);
    EXPECT_EQ(r.merged, 6u);
    EXPECT_EQ(r.movedProvince, 2u);
    EXPECT_EQ(r.frazioni, 11u);
    EXPECT_EQ(r.codes, 15u);
    // Every row is counted once, under one rule.
    EXPECT_EQ(r.comuni + r.genericCodes + r.formerCodes + r.unwritableNames + r.longComuneNames +
                  r.withoutComune + r.placedByCode + r.placedByNearness,
              r.rows);
}

TEST(Frazioni, TheReportNamesEveryRuleThatTookARow) {
    const auto lines = describeFrazioni(placeFrazioni(places(), comuni(), provinces()).report);
    EXPECT_THAT(
        lines,
        ElementsAre(
            "Frazioni e località aggiunte da GeoNames: 11, con 15 voci per C.A.P., da 39 righe "
            "del file:",
            "  righe poste nel comune che ha il loro C.A.P.: 12",
            "  righe con un C.A.P. che nessun comune ha, poste nel comune più vicino: 5",
            "  righe poste in una provincia diversa da quella di GeoNames (province nuove o "
            "soppresse): 2",
            "  righe unite a una località dello stesso nome e comune: 6",
            "  scartate perché sono comuni (o altri nomi di comuni) della loro provincia: 15",
            "  scartate per il C.A.P. generico di un comune con più C.A.P.: 2",
            "  scartate per un C.A.P. che un comune aveva prima e nessuno ha ora: 1",
            "  scartate perché il nome non si può scrivere nel campo (39 caratteri stampabili di "
            "Windows-1252): 2",
            "  scartate perché il nome del comune non sta nella seconda riga (33 caratteri): 1",
            "  scartate perché la provincia non ha un comune in cui porle: 1"));
}

TEST(Frazioni, TheNoteSaysWhoseFrazioneItIsWithinItsField) {
    struct Case {
        const char* comune;
        std::vector<std::string> codes;
        const char* note;
    };
    const Case cases[] = {
        {"STRONGOLI", {"88815"}, "FRAZIONE DI STRONGOLI"},
        {"SAN GIOVANNI IN PERSICETO", {"40017"}, "FRAZ. DI SAN GIOVANNI IN PERSICETO"},
        {"CASTELNUOVO DI VAL DI CECINA", {"56044"}, "FRAZIONE"},
        {"NAPOLI", {"80131", "80145"}, "FRAZIONE DI NAPOLI CAP 80131 80145"},
        {"MESSINA", {"98131", "98132"}, "FRAZ. DI MESSINA CAP 98131 98132"},
        {"VENEZIA", {"30171", "30172", "30173", "30174", "30175"}, "FRAZIONE CAP DA 30171 A 30175"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comune);
        const std::string note = frazioneNote(c.comune, c.codes);
        EXPECT_EQ(note, c.note);
        EXPECT_LE(note.size(), static_cast<std::size_t>(TLocalitaRec::NoteField.capacity));
    }
}

// An IT.txt line: country, code, name, admin 1 (name, code), admin 2,
// admin 3, latitude, longitude, accuracy.
std::string line(const std::string& code, const std::string& name, const std::string& province,
                 const std::string& latitude = "44.7", const std::string& longitude = "11.3") {
    return "IT\t" + code + "\t" + name + "\tEmilia-Romagna\t05\tFerrara\t" + province + "\t\t\t" +
           latitude + "\t" + longitude + "\t\n";
}

TEST(GeoNamesFile, IsReadRowByRow) {
    TempDir dir;
    const auto file = dir.path() / "IT.txt";
    // A byte-order mark, an empty line, a line ending in CRLF and one with
    // an accuracy.
    writeBytes(file,
               "\xEF\xBB\xBF" + line("44041", "Casumaro", "FE") + "\n" +
                   line("44045", "Renazzo", "FE", "44.7653", "11.2861") +
                   "IT\t44042\tCento\tEmilia-Romagna\t05\tFerrara\tFE\t\t\t44.727\t11.289\t4\r\n");
    std::vector<std::string> errors;
    const auto read = readGeoNames(file, "IT.txt", errors);
    EXPECT_THAT(errors, IsEmpty());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].line, 1);
    EXPECT_EQ(read[0].name, "Casumaro");
    EXPECT_EQ(read[1].line, 3);
    EXPECT_EQ(read[1].code, "44045");
    EXPECT_DOUBLE_EQ(read[1].latitude, 44.7653);
    EXPECT_DOUBLE_EQ(read[1].longitude, 11.2861);
    EXPECT_EQ(read[2].name, "Cento");
    EXPECT_EQ(read[2].province, "FE");
    EXPECT_EQ(read[2].region, "05");
}

TEST(GeoNamesFile, ALineThatIsNoRowOfItsIsAnError) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"Loc,Pv,Rec,Cap\n", "IT.txt:1: 1 colonne separate da tabulazioni, ne servono 12"},
        {"FR\t75001\tParis\ta\tb\tc\tPA\t\t\t48.8\t2.3\t\n", "IT.txt:1: il paese è \"FR\", non IT"},
        {line("4404", "Casumaro", "FE"), "IT.txt:1: il codice postale \"4404\" non è un C.A.P."},
        {line("44041", "Cas\xE9maro", "FE"), "IT.txt:1: il nome non è UTF-8"},
        {line("44041", "", "FE"), "IT.txt:1: la località non ha nome"},
        {line("44041", "Casumaro", "FE") + line("44041", "Casumaro", "FE", "44,8"),
         "IT.txt:2: le coordinate \"44,8\", \"11.3\" non sono"},
        {line("44041", "Casumaro", "FE", "95"), "IT.txt:1: le coordinate \"95\""},
        {"", "IT.txt: nessuna località nel file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        writeBytes(dir.path() / "IT.txt", c.text);
        std::vector<std::string> errors;
        EXPECT_THAT(readGeoNames(dir.path() / "IT.txt", "IT.txt", errors), IsEmpty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.error));
    }
}

TEST(GeoNamesFile, ThatCannotBeReadIsAnError) {
    TempDir dir;
    std::vector<std::string> errors;
    readGeoNames(dir.path() / "IT.txt", "IT.txt", errors);
    EXPECT_THAT(errors, ElementsAre("IT.txt: impossibile leggere il file: file o cartella "
                                    "inesistente"));
}

// Ten frazioni of one comune beside `comuni` numbered comuni: at the record
// limit they are added, beyond it none is.
TEST(Frazioni, AreAddedOnlyWithinTheRecordLimit) {
    TempDir dir;
    const auto file = dir.path() / "IT.txt";
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += line("44042", "Frazione " + std::to_string(i), "FE");
    writeBytes(file, text);
    for (const int comuni : {MaxRecords - 10, MaxRecords - 9}) {
        SCOPED_TRACE(comuni);
        Sources sources;
        sources.provinces = {{"FE", "Ferrara"}};
        for (int i = 0; i < comuni; ++i)
            sources.localities.push_back(comune("C" + std::to_string(i), "FE", {"44042"}));
        std::vector<std::string> errors;
        const FrazioniReport report = addFrazioni(file, "IT.txt", sources, errors);
        EXPECT_EQ(report.frazioni, 10u);
        if (comuni + 10 <= MaxRecords) {
            EXPECT_THAT(errors, IsEmpty());
            EXPECT_EQ(sources.localities.size(), static_cast<std::size_t>(MaxRecords));
            EXPECT_EQ(sources.localities.back().rec.Loc, "FRAZIONE 9");
        } else {
            EXPECT_THAT(errors,
                        ElementsAre("IT.txt: con le 10 frazioni le località sarebbero 32768 e le "
                                    "voci per C.A.P. 32768, ne stanno al massimo 32767 per file: "
                                    "nessuna frazione aggiunta"));
            EXPECT_EQ(sources.localities.size(), static_cast<std::size_t>(comuni));
        }
    }
}

} // namespace
} // namespace lumetra::data::test
