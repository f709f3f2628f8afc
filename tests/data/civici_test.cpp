// The civic-number files of Torino and Bologna turned into the sources of
// their street directories: civic numbers and their ranges by parity, the
// files of every release in each city's shape, the rows left out, and the
// files that cannot be read.
#include "data/civic_ranges.h"
#include "data/civici.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumetra::data::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// parseCivic keeps the leading number and puts what follows, in capitals, into suffix; text
// without a number, or with one as large as 1000000, gives 0.
TEST(CivicNumber, IsItsNumberWithWhatFollowsInCapitals) {
    struct Case {
        const char* text;
        int number;
        const char* suffix;
    };
    // Outer spaces are dropped and inner runs of spaces become one, so "12  a" gives 12 and " A",
    // and " 63 scala B " keeps the space before SCALA.
    const Case cases[] = {
        {"59", 59, ""},
        {"59/A", 59, "/A"},
        {" 63 scala B ", 63, " SCALA B"},
        {"138 bis/D", 138, " BIS/D"},
        {"12  a", 12, " A"},
        {"SNC", 0, ""},
        {"0", 0, ""},
        {"", 0, ""},
        {"1000000", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CivicNumber civic = parseCivic(c.text);
        EXPECT_EQ(civic.number, c.number);
        // When the number is 0 the suffix must be empty, whatever the table says.
        EXPECT_EQ(civic.suffix, c.number > 0 ? c.suffix : "");
    }
}

// A street's civic numbers: "NUMBER[SUFFIX]@CODE" each.
StreetCivics street(std::initializer_list<const char*> civics) {
    // Each entry is split at '@': the text before it is parsed as a civic number and the text
    // after it is the code; every entry passed here holds an '@'.
    StreetCivics s;
    for (std::string civic : civics) {
        const auto at = civic.find('@');
        s.civics.emplace_back(parseCivic(civic.substr(0, at)), civic.substr(at + 1));
    }
    return s;
}

// A run of one parity is broken only by a number of the same parity under another code; numbers
// that are simply absent from the street never break it.
TEST(CivicRanges, AreRunsOfEachParityUnderOneCode) {
    struct Case {
        const char* name;
        StreetCivics street;
        const char* code;
        std::size_t capacity;
        const char* ranges;
    };
    // For code A in the second case, 1 and 3 form a run, 5 and 7 belong to B and end it, and 9
    // stands alone, giving DISPARI DA 1 A 3, 9; A has no even number, so there is no PARI part.
    const Case cases[] = {
        // 5 is missing from the file, not another code's: 1 to 7 is one run.
        {"one code", street({"1@A", "3@A", "7@A", "2@A", "4@A"}), "A", 70,
         "DISPARI DA 1 A 7; PARI DA 2 A 4"},
        {"split by another code", street({"1@A", "3@A", "5@B", "7@B", "9@A", "2@B"}), "A", 70,
         "DISPARI DA 1 A 3, 9"},
        {"the other code", street({"1@A", "3@A", "5@B", "7@B", "9@A", "2@B"}), "B", 70,
         "DISPARI DA 5 A 7; PARI 2"},
        {"suffixes kept with their numbers",
         street({"57@A", "59@A", "59/A@B", "61@B", "63 scala B@B"}), "B", 70,
         "DISPARI DA 59/A A 63 SCALA B"},
        {"a civic number under two codes", street({"1@A", "3@A", "3@B", "5@B"}), "B", 70,
         "DISPARI DA 3 A 5"},
        {"no civic number of the code", street({"1@A", "2@A"}), "B", 70, ""},
        {"too long: the ends without suffixes",
         street({"1/A@A", "3/B@A", "5@B", "7/C@A", "9/D@A", "11@B", "13/E@A"}), "A", 30,
         "DISPARI DA 1 A 3, DA 7 A 9, 13"},
        {"too long still: spans",
         street({"1@A", "3@B", "5@A", "7@B", "9@A", "11@B", "13@A", "15@B", "17@A", "19@B", "21@A",
                 "2@A", "4@A"}),
         "A", 41, "DISPARI DA 1 A 21 IN PARTE; PARI DA 2 A 4"},
        {"nothing fits", street({"1@A", "3@B", "5@A", "2@A"}), "A", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ranges = civicRanges(c.street, c.code, c.capacity);
        EXPECT_EQ(ranges, c.ranges);
        // The last three cases show the fallbacks: the expected texts of 30 and 41 characters
        // exactly fill their capacities, one by dropping suffixes at run ends and one by merging
        // the odd runs into a span marked IN PARTE, and at capacity 10 the result is empty.
        EXPECT_LE(ranges.size(), c.capacity);
    }
}

// The rows of SOURCE/zone/<base>.csv that the same streets give in every
// shape below, each with its kind as its designation: VIA ROMA with codes
// 10121 (numbers 1 to 5, 2 and 4) and 10122 (7 and 9/A, 6); CORSO FRANCIA
// (one code, numbers with suffixes); and six more streets of one number
// each, to have a directory.
const char* const kTorinoRows[] = {
    "CORSO FRANCIA,CORSO,TO,10138,,DISPARI DA 1 A 63 SCALA B; PARI 138 BIS/D",
    "PIAZZA CASTELLO,PIAZZA,TO,10123,,DISPARI 1",
    "VIA DEI MILLE,VIA,TO,10124,,DISPARI 1",
    "VIA DELL'ARSENALE,VIA,TO,10124,,DISPARI 1",
    "VIA GARIBALDI,VIA,TO,10122,,DISPARI 1",
    "VIA NIZZA,VIA,TO,10125,,DISPARI 1",
    "VIA ROMA,VIA,TO,10121,,DISPARI DA 1 A 5; PARI DA 2 A 4",
    "VIA ROMA,VIA,TO,10122,,DISPARI DA 7 A 9/A; PARI 6",
    "VIALE DEI PARTIGIANI,VIALE,TO,10126,,DISPARI 1",
};

// The streets, number and code of each civic number, as the files write them.
struct Civic {
    const char* street;
    const char* civic;
    const char* code;
};
const Civic kTorinoCivics[] = {
    {"VIA ROMA", "1", "10121"},
    {"VIA ROMA", "3", "10121"},
    {"VIA ROMA", "5", "10121"},
    {"VIA ROMA", "2", "10121"},
    {"VIA ROMA", "4", "10121"},
    {"VIA ROMA", "7", "10122"},
    {"VIA ROMA", "9/A", "10122"},
    {"VIA ROMA", "6", "10122"},
    {"CORSO FRANCIA", "1", "10138"},
    {"CORSO FRANCIA", "63 scala B", "10138"},
    {"CORSO FRANCIA", "138 bis/D", "10138"},
    {"PIAZZA CASTELLO", "1", "10123"},
    {"VIA DEI MILLE", "1", "10124"},
    {"VIA GARIBALDI", "1", "10122"},
    {"VIA NIZZA", "1", "10125"},
    {"VIA DELL'ARSENALE", "1", "10124"},
    {"VIALE DEI PARTIGIANI", "1", "10126"},
};

// Torino's file: the current release (UTF-8 with a byte-order mark,
// semicolons, decimal commas), 2020's (Latin-1) and 2019's (commas, quoted).
std::string torinoFile(const char* bom, char separator, bool quoted) {
    // The separator as a one-character string, so it can be concatenated with the fields.
    const std::string s(1, separator);
    // Quotes a field only in the quoted release.
    auto q = [quoted](const std::string& text) { return quoted ? "\"" + text + "\"" : text; };
    std::string header;
    // The eight header fields are joined by the separator and quoted the same way as the data.
    for (const char* name : {"COD_CIVICO", "COMUNE", "VIA", "CIVICO", "CIRCOSCRIZIONE", "CAP",
                             "COORDINATA_X", "COORDINATA_Y"})
        header += (header.empty() ? "" : s) + q(name);
    std::string text = bom + header + "\n";
    // Each civic becomes one line numbered from 1, with circoscrizione 1 and an unquoted code; the
    // coordinates carry decimal commas, which only quoting keeps inside their fields in the comma
    // release.
    int n = 0;
    for (const Civic& c : kTorinoCivics)
        text += std::to_string(++n) + s + q("TORINO") + s + q(c.street) + s + q(c.civic) + s + "1" +
                s + c.code + s + q("7,6712") + s + q("45,0703") + "\n";
    return text;
}

// A suffix as Bologna's subciv gives it: without the slash or space before.
std::string bolognaSuffix(const CivicNumber& civic) {
    // Drops the first character of the suffix, the slash or space that parseCivic keeps: "/A"
    // gives "A" and " SCALA B" gives "SCALA B".
    const std::string& suffix = civic.suffix;
    return suffix.empty() ? suffix : suffix.substr(1);
}

// Bologna's file with the same streets and numbers, and Bologna's codes in
// Torino's places: field names or labels; numbers and codes written as
// floats; the number and its suffix in two fields and together in ncivsub,
// or in ncivsub alone.
std::string bolognaFile(const std::vector<const char*>& header, bool together) {
    std::string text;
    for (const char* name : header)
        text += (text.empty() ? "" : ";") + std::string(name);
    text += "\n";
    int n = 0;
    for (const Civic& c : kTorinoCivics) {
        const CivicNumber civic = parseCivic(c.civic);
        const std::string suffix = bolognaSuffix(civic);
        // Number and suffix are joined by a slash, so "63 scala B" gives "63/SCALA B" and "1"
        // stays "1".
        const std::string both =
            std::to_string(civic.number) + (suffix.empty() ? "" : "/" + suffix);
        // The Torino code keeps its last two digits behind 401, so 10121 becomes 40121.
        const std::string code = "401" + std::string(c.code).substr(3);
        // In the split layout the number is written as a float with the bare suffix, as in
        // "63.0;SCALA B;"; in the together layout both columns are left out.
        const std::string split =
            together ? "" : std::to_string(civic.number) + ".0;" + suffix + ";";
        // Fields follow header order: row number, 77 for codvia, the split columns if any,
        // ncivsub, street, the code as a float such as 40121.0, quartiere and a quoted point,
        // which makes nine fields, or seven when together.
        text += std::to_string(++n) + ";77;" + split + both + ";" + c.street + ";" + code +
                ".0;Santo Stefano;\"44.49, 11.34\"\n";
    }
    return text;
}

// Torino's rows with Bologna's province and codes, and its suffixes after a
// slash.
std::vector<std::string> bolognaRows() {
    std::vector<std::string> rows;
    for (std::string row : kTorinoRows) {
        // ",TO,101" is seven characters, so the province and code change at once, for example
        // 10138 becomes 40138.
        row.replace(row.find(",TO,101"), 7, ",BO,401");
        // The space before a suffix becomes a slash, the way bolognaFile writes it, so 63 SCALA B
        // turns into 63/SCALA B.
        for (const char* suffix : {" SCALA B", " BIS/D"})
            if (const auto at = row.find(suffix); at != std::string::npos)
                row[at] = '/';
        rows.push_back(row);
    }
    return rows;
}

// Splits the text at each newline; text after the last newline is dropped, so a file that ends in
// a newline gives no empty last line, and an empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(Civici, EveryReleaseOfEachCityGivesTheSameDirectory) {
    struct Case {
        const char* name;
        const char* city;
        std::string file;
        std::vector<std::string> rows;
    };
    // Three headers for Bologna: field names, labels, and the seven-field layout with ncivsub
    // alone.
    const std::vector<const char*> names = {"civkey", "codvia",    "civico",
                                            "subciv", "ncivsub",   "denominazi",
                                            "cap",    "quartiere", "geo_point_2d"};
    const std::vector<const char*> labels = {"Codice civico", "Codice via",   "Numero civico",
                                             "Esponente",     "Civico e sub", "Denominazione",
                                             "CAP",           "Quartiere",    "Geo Point"};
    const std::vector<const char*> together = {"civkey", "codvia",    "ncivsub",     "denominazi",
                                               "cap",    "quartiere", "geo_point_2d"};
    // City names are written in different cases, and all of them must be accepted.
    const Case cases[] = {
        {"Torino, UTF-8 with a byte-order mark",
         "Torino",
         torinoFile("\xEF\xBB\xBF", ';', false),
         {std::begin(kTorinoRows), std::end(kTorinoRows)}},
        {"Torino, 2019: commas, quoted",
         "torino",
         torinoFile("", ',', true),
         {std::begin(kTorinoRows), std::end(kTorinoRows)}},
        {"Bologna, field names", "Bologna", bolognaFile(names, false), bolognaRows()},
        {"Bologna, labels", "BOLOGNA", bolognaFile(labels, false), bolognaRows()},
        {"Bologna, ncivsub alone", "bologna", bolognaFile(together, true), bolognaRows()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.path() / "civici.csv", c.file);
        const auto result = writeStreetSource(c.city, dir.path() / "civici.csv", dir.path());
        ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
        // Every row of these files is usable, so no note may be reported.
        EXPECT_THAT(result.notes, IsEmpty());
        // The output file is named after the city in lower case, chosen here by the city's first
        // letter.
        const std::string base = c.city[0] == 'T' || c.city[0] == 't' ? "torino" : "bologna";
        std::vector<std::string> expected = {"Via,Denom,Pv,Cap,Uff,Civici"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        // The whole file is compared, header first, so row order and the Bologna suffix form are
        // both checked.
        EXPECT_EQ(lines(readBytes(dir.path() / "zone" / (base + ".csv"))), expected);
    }
}

TEST(Civici, ALatin1FileIsReadAsItsLetters) {
    TempDir dir;
    std::string text = torinoFile("", ';', false);
    // 2020's release: Latin-1, À and ì one byte each.
    text.replace(text.find("VIA NIZZA"), 9, "VIA NIZZ\xC0");
    text.replace(text.find("VIA GARIBALDI"), 13, "Via Garibald\xEC");
    writeBytes(dir.path() / "civici.csv", text);
    const auto result = writeStreetSource("torino", dir.path() / "civici.csv", dir.path());
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    const auto rows = lines(readBytes(dir.path() / "zone" / "torino.csv"));
    // Letters are written in capitals, and each accented letter as its base letter followed by an
    // apostrophe.
    EXPECT_THAT(rows, ::testing::Contains("VIA NIZZA',VIA,TO,10125,,DISPARI 1"));
    EXPECT_THAT(rows, ::testing::Contains("VIA GARIBALDI',VIA,TO,10122,,DISPARI 1"));
}

TEST(Civici, RowsWithoutAStreetOrACodeOfTheCityAreLeftOutAndReported) {
    TempDir dir;
    std::string text = torinoFile("", ';', false);
    text += "90;TORINO;;5;1;10121;7,6;45,0\n";           // line 19: no street
    text += "91;TORINO;VIA ROMA;11;1;;7,6;45,0\n";       // 20: no code
    text += "92;TORINO;VIA ROMA;13;1;10100;7,6;45,0\n";  // 21: the generic code
    text += "93;TORINO;VIA ROMA;15;1;20121;7,6;45,0\n";  // 22: Milano's
    text += "94;TORINO;VIA ROMA;17;1;1012;7,6;45,0\n";   // 23: not a code
    text += "95;TORINO;VIA ROMA;SNC;1;10121;7,6;45,0\n"; // 24: no number
    text += "96;TORINO;VIA " + std::string(40, 'X') + ";1;1;10121;7,6;45,0\n"; // 25: too long
    text += "97;TORINO;VIA ROMA;19/\x01;1;10121;7,6;45,0\n";     // 26: a control character
    text += "98;TORINO;VIA ROMA;21/\xC5\x81;1;10121;7,6;45,0\n"; // 27: Ł, not in Windows-1252
    text += "99;TORINO;VIA\x7FROMA;1;1;10121;7,6;45,0\n";        // 28: DEL in the street
    writeBytes(dir.path() / "civici.csv", text);
    const auto result = writeStreetSource("torino", dir.path() / "civici.csv", dir.path());
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.errors);
    // There is one note per reason, giving the count, the distinct values sorted as text (10100,
    // 1012, 20121, not in file order) and the first line; rows with a bad or missing number keep
    // their street.
    EXPECT_THAT(
        result.notes,
        ElementsAre("civici.csv: righe senza via lasciate fuori: 1, la prima alla riga 19",
                    "civici.csv: righe senza C.A.P. lasciate fuori: 1, la prima alla riga 20",
                    "civici.csv: righe con un C.A.P. che non è di Torino lasciate fuori: 3 "
                    "(10100, 1012, 20121), la prima alla riga 21",
                    "civici.csv: righe con un nome di via che non si può scrivere nel campo (40 "
                    "caratteri stampabili di Windows-1252) lasciate fuori: 2 (\"VIA " +
                        std::string(40, 'X') + "\", \"VIA\x7FROMA\"), la prima alla riga 25",
                    "civici.csv: righe con un numero civico che non si può scrivere (caratteri di "
                    "controllo o fuori da Windows-1252): 2 (le loro vie ci sono, senza quei "
                    "numeri), la prima alla riga 26",
                    "civici.csv: righe senza numero civico: 1 (le loro vie ci sono, senza quei "
                    "numeri)"));
    // The left-out rows add no street or code, because VIA ROMA 10121 already has its row, so the
    // file still holds nine rows and the header.
    EXPECT_EQ(lines(readBytes(dir.path() / "zone" / "torino.csv")).size(),
              std::size(kTorinoRows) + 1);
    // 27 rows are read, the 17 civics and the 10 added; the 9 rows come from 8 streets because VIA
    // ROMA has two codes.
    EXPECT_EQ(result.summary, (dir.path() / "zone" / "torino.csv").string() +
                                  " scritto: 8 vie, 9 righe (una per via e C.A.P.) da 27 righe "
                                  "di civici.csv (colonne di Torino)");
}

TEST(Civici, WhatCannotBeMadeADirectoryIsAnErrorAndWritesNothing) {
    struct Case {
        const char* name;
        const char* city;
        std::string file;
        const char* error;
    };
    // Seven streets under one Torino code, one short of the "more than 7" that is required.
    std::string fewStreets = "COD_CIVICO;COMUNE;VIA;CIVICO;CIRCOSCRIZIONE;CAP\n";
    for (int i = 0; i < 7; ++i)
        fewStreets += "1;TORINO;VIA " + std::to_string(i) + ";1;1;10121\n";
    const Case cases[] = {
        {"another city", "Milano", torinoFile("", ';', false),
         "\"Milano\": si leggono i file dei numeri civici di Torino e di Bologna"},
        {"unknown columns", "torino", "Loc,Pv,Cap\nROMA,RM,00100\n",
         "civici.csv:1: intestazione: non è quella dei civici di Torino"},
        {"an empty file", "torino", "", "civici.csv: il file è vuoto"},
        {"broken CSV", "torino", torinoFile("", ';', false) + "1;\"TORINO;VIA\n",
         "civici.csv:19: CSV:"},
        {"Bologna's codes as Torino's", "torino",
         bolognaFile(
             {"civkey", "codvia", "civico", "subciv", "ncivsub", "denominazi", "cap", "quartiere"},
             false),
         "civici.csv: 0 righe di vie e C.A.P. di Torino, ne servono più di 7"},
        {"seven streets", "torino", fewStreets,
         "civici.csv: 7 righe di vie e C.A.P. di Torino, ne servono più di 7 e al massimo 32767"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.path() / "civici.csv", c.file);
        const auto result = writeStreetSource(c.city, dir.path() / "civici.csv", dir.path());
        EXPECT_FALSE(result.ok);
        ASSERT_FALSE(result.errors.empty());
        EXPECT_THAT(result.errors.front(), HasSubstr(c.error));
        // No zone folder is created on any error, so a failed run leaves no partial file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "zone"));
    }
    // A file that does not exist gives exactly one error, which is matched in full.
    TempDir dir;
    const auto missing = writeStreetSource("torino", dir.path() / "civici.csv", dir.path());
    EXPECT_THAT(missing.errors, ElementsAre("civici.csv: impossibile leggere il file: file o "
                                            "cartella inesistente"));
}

} // namespace
} // namespace lumetra::data::test
