// Each invariant broken once in a built folder, and the checker naming the
// file and the record.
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

using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Changes record `record` (1-based) of a file in place.
void patch(const fs::path& file, int size, int record,
           const std::function<void(std::span<std::uint8_t>)>& change) {
    // The whole file is read, one record is changed and the whole buffer is written back, so the
    // file keeps its length; records count from 1, so record 3 of 40-byte records would start at
    // byte 80.
    auto bytes = readBytes(file);
    // Viewing the buffer as unsigned bytes lets a change store values such as 0xDF or 0xFF
    // directly.
    auto data = reinterpret_cast<std::uint8_t*>(bytes.data());
    // The offset is widened to std::size_t before the multiplication, and the span is exactly one
    // record long.
    change(std::span(data + static_cast<std::size_t>(record - 1) * size, size));
    writeBytes(file, bytes);
}

// Sets the 16-bit Num field of a key-index record; the int is narrowed by a plain cast, so the
// table uses values such as 2 and 99 that fit in std::int16_t.
void setNum(const fs::path& file, int record, int num) {
    patch(file, TChiaveRec::Size, record,
          [num](auto r) { writeInt16(r, TChiaveRec::NumOffset, static_cast<std::int16_t>(num)); });
}

// Rewrites the key at the start of a key-index record; the table uses this to make a key too
// short, repeated or lower case.
void setKey(const fs::path& file, int record, const std::string& key) {
    patch(file, TChiaveRec::Size, record, [&key](auto r) { writeShortString(r, 0, 3, key); });
}

// Exchanges two whole records in place: with 7 and 9, the bytes of record 7 end up in slot 9 and
// those of record 9 in slot 7, while record 8 stays put.
void swapRecords(const fs::path& file, int size, int a, int b) {
    auto bytes = readBytes(file);
    std::swap_ranges(bytes.begin() + (a - 1) * size, bytes.begin() + a * size,
                     bytes.begin() + (b - 1) * size);
    writeBytes(file, bytes);
}

// Sets the file's length in bytes: shortening drops whole or partial records, and growing fills
// the new bytes with zeros, as std::filesystem::resize_file does.
void resize(const fs::path& file, std::size_t size) {
    fs::resize_file(file, size);
}

// One test case: a damage applied to a freshly built folder, and the violation it must cause.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* expected; // the start of a violation: file and record
    const char* about;    // a word of what it says
};

// Lets gtest print a case by its name rather than by its bytes.
std::ostream& operator<<(std::ostream& out, const Damage& damage) {
    return out << damage.name;
}

// A damage may appear twice, as the swap of localita.loc records 7 and 9 does, because one change
// breaks invariants in two files and each case checks one report.
const Damage Damages[] = {
    {"TrailingPartialRecord",
     [](const fs::path& d) {
         // Three bytes are added after the last record; the folder built from smallSources holds
         // 12 localities, so the report names an incomplete 13th record.
         writeBytes(d / "localita.loc", readBytes(d / "localita.loc") + "xyz");
     },
     "localita.loc record 13: ", "incompleto"},
    {"LocalitiesOutOfOrder",
     [](const fs::path& d) { swapRecords(d / "localita.loc", TLocalitaRec::Size, 7, 9); },
     "localita.loc record 10: ", "separata"},
    {"RunKeyNoLongerMatches",
     [](const fs::path& d) { swapRecords(d / "localita.loc", TLocalitaRec::Size, 7, 9); },
     "localita.lox record 7: ", "non corrisponde"},
    {"NumNotIncreasing", [](const fs::path& d) { setNum(d / "localita.lox", 3, 2); },
     "localita.lox record 3: ", "non maggiore"},
    {"FirstRunNotAtOne", [](const fs::path& d) { setNum(d / "locacap.cox", 1, 2); },
     "locacap.cox record 1: ", "iniziare dalla voce 1"},
    {"IndexNumBeyondOrdering", [](const fs::path& d) { setNum(d / "localita.lox", 10, 99); },
     "localita.lox record 10: ", "fuori da localita.loc"},
    {"KeyTooShort", [](const fs::path& d) { setKey(d / "localita.lox", 1, "AB"); },
     "localita.lox record 1: ", "non corrisponde"},
    {"KeyRepeated", [](const fs::path& d) { setKey(d / "localita.lox", 2, "ABA"); },
     "localita.lox record 2: ", "ripete"},
    {"KeyInLowerCase", [](const fs::path& d) { setKey(d / "locapv.cox", 2, "cs"); },
     "locapv.cox record 2: ", "minuscole"},
    {"LocInLowerCase",
     [](const fs::path& d) {
         // Byte 0 of the Loc field is its length, so r[2] is the second letter, and 'u' puts it in
         // lower case.
         patch(d / "localita.loc", TLocalitaRec::Size, 12, [](auto r) { r[2] = 'u'; });
     },
     "localita.loc record 12: ", "minuscole"},
    {"NulInLocalityName",
     [](const fs::path& d) {
         // A NUL at r[3] is reported as character 3, because characters are counted from 1 after
         // the length byte.
         patch(d / "localita.loc", TLocalitaRec::Size, 12, [](auto r) { r[3] = 0; });
     },
     "localita.loc record 12: ", "Loc contiene un carattere NUL al carattere 3"},
    {"NulInStreetName",
     [](const fs::path& d) {
         // By the same count, r[1] is the first character of the street name, reported as
         // character 1.
         patch(d / "zone/roma.loc", TViaRec::Size, 1, [](auto r) { r[1] = 0; });
     },
     "zone/roma.loc record 1: ", "Via contiene un carattere NUL al carattere 1"},
    {"NulInPostalCode",
     [](const fs::path& d) {
         // r[5] is reported as character 5 of the Cap field.
         patch(d / "locacap.cod", TCapIndiceRec::Size, 15, [](auto r) { r[5] = 0; });
     },
     "locacap.cod record 15: ", "Cap contiene un carattere NUL al carattere 5"},
    {"CapEntryOutsideLocalities",
     [](const fs::path& d) {
         // 9000 is past the 12 records of localita.loc; this case matches the whole message,
         // record count included.
         patch(d / "locacap.cod", TCapIndiceRec::Size, 5,
               [](auto r) { writeInt16(r, TCapIndiceRec::NumOffset, 9000); });
     },
     "locacap.cod record 5: Num 9000 fuori da localita.loc (12 record)", "fuori"},
    {"PvEntryOutsideLocalities",
     [](const fs::path& d) {
         // Num 0 is out of range from below, because records count from 1.
         patch(d / "locapv.cod", TPvIndiceRec::Size, 1,
               [](auto r) { writeInt16(r, TPvIndiceRec::NumOffset, 0); });
     },
     "locapv.cod record 1: ", "fuori"},
    {"ProvinceGroupSplit",
     [](const fs::path& d) { swapRecords(d / "locapv.cod", TPvIndiceRec::Size, 2, 9); },
     "locapv.cod record 10: ", "separata"},
    {"TooFewEntries", [](const fs::path& d) { resize(d / "locapv.cod", 8 * TPvIndiceRec::Size); },
     "locapv.cod: ", "più di 8"},
    {"TooManyRecords", [](const fs::path& d) { resize(d / "cap.pv", 32768 * 24); },
     "cap.pv: ", "32768 record"},
    {"LengthByteAboveCapacity",
     [](const fs::path& d) {
         // Byte 0 is the length of Loc; 45 exceeds its capacity of 39 characters.
         patch(d / "localita.loc", TLocalitaRec::Size, 3, [](auto r) { r[0] = 45; });
     },
     "localita.loc record 3: ", "Loc: byte di lunghezza 45 oltre la capacità 39"},
    {"ShorterThanOneRecord", [](const fs::path& d) { resize(d / "localita.lox", 3); },
     "localita.lox: ", "più corto di un record"},
    {"MissingIndex", [](const fs::path& d) { fs::remove(d / "locacap.cox"); },
     "locacap.cox: ", "mancante"},
    {"CivBeyondCivicFile",
     [](const fs::path& d) {
         // Civ 4 points past roma.civ, which holds 3 records in the built folder.
         patch(d / "zone/roma.loc", TViaRec::Size, 2,
               [](auto r) { writeInt16(r, TViaRec::CivOffset, 4); });
     },
     "zone/roma.loc record 2: ", "Civ 4 oltre la fine di zone/roma.civ (3 record)"},
    {"TooFewStreets", [](const fs::path& d) { resize(d / "zone/milano.loc", 7 * TViaRec::Size); },
     "zone/milano.loc: ", "più di 7"},
    {"CivicLengthByteAboveCapacity",
     [](const fs::path& d) {
         // 80 as the length byte of the civic text exceeds that field's capacity.
         patch(d / "zone/roma.civ", TCivicoRec::Size, 2, [](auto r) { r[0] = 80; });
     },
     "zone/roma.civ record 2: ", "Testo: byte di lunghezza 80"},
    {"StreetIndexWithoutStreets", [](const fs::path& d) { fs::remove(d / "zone/roma.loc"); },
     "zone/roma.loc: ", "mancante"},
    {"CityWithOnlyItsCivicFile",
     [](const fs::path& d) {
         // With both street files removed, only roma.civ is left, and the missing index is what
         // gets reported.
         fs::remove(d / "zone/roma.loc");
         fs::remove(d / "zone/roma.lox");
     },
     "zone/roma.lox: ", "mancante"},
};

class CheckCatches : public ::testing::TestWithParam<Damage> {};

TEST_P(CheckCatches, TheBrokenInvariantWithFileAndRecord) {
    TempDir source, output;
    smallSources().write(source.path());
    // The folder must build and check clean first, so every violation found afterwards comes from
    // the damage.
    ASSERT_TRUE(build(source.path(), output.path()).ok);
    ASSERT_THAT(check(output.path()), IsEmpty());

    GetParam().apply(output.path());

    auto violations = check(output.path());
    // One damage may cause several violations; the test only requires one that starts with the
    // expected file and record.
    auto named = std::find_if(violations.begin(), violations.end(), [](const std::string& v) {
        return v.starts_with(GetParam().expected);
    });
    // On failure all violations are printed, to show what the checker named instead.
    ASSERT_NE(named, violations.end()) << ::testing::PrintToString(violations);
    // The word is looked for in that same violation, not in any other.
    EXPECT_THAT(*named, HasSubstr(GetParam().about));
}

INSTANTIATE_TEST_SUITE_P(Damages, CheckCatches, ::testing::ValuesIn(Damages),
                         lumetra::test::CaseName());

// An empty civic-numbers file is one of no records: a city whose streets
// have no civic texts may have one.
TEST(Check, AcceptsAnEmptyCivicFile) {
    TempDir source, output;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), output.path()).ok);
    // An empty file replaces milano.civ, and the checker must report nothing.
    writeBytes(output.path() / "zone/milano.civ", "");
    EXPECT_THAT(check(output.path()), IsEmpty());
}

// A search field holding a letter without a capital is reported: a to z and
// the lower-case letters of Windows-1252, ß among them, which a build never
// writes (it turns ß into SS) but another program may have; never a capital
// or a sign beside them in the code page.
TEST(CheckCapitals, ALowerCaseLetterInASearchFieldIsReported) {
    TempDir source, output;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), output.path()).ok);
    const fs::path loc = output.path() / "localita.loc";
    // The built bytes are kept so that every case starts from the same file.
    const std::string built = readBytes(loc);
    const struct {
        unsigned char byte;
        bool lowerCase;
    } cases[] = {
        {'a', true},   {'z', true},   {0xDF, true},  {0xE0, true},  {0xFF, true},
        {0x83, true},  {0x9A, true},  {0x9C, true},  {0x9E, true},  {0xB5, true},
        {'A', false},  {'Z', false},  {'`', false},  {'{', false},  {0xDE, false},
        {0xD7, false}, {0xF7, false}, {0xC0, false}, {0x8A, false}, {0x9F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "byte 0x" << std::hex << int(c.byte));
        // The file is restored before each byte, so at most one character differs from the build.
        writeBytes(loc, built);
        // r[2] is the second character of the Loc field of record 12, the same one LocInLowerCase
        // changes.
        patch(loc, TLocalitaRec::Size, 12, [&c](auto r) { r[2] = c.byte; });
        const auto violations = check(output.path());
        // Only a minuscole report on record 12 counts; other violations are ignored.
        const bool reported =
            std::any_of(violations.begin(), violations.end(), [](const std::string& v) {
                return v.starts_with("localita.loc record 12: ") &&
                       v.find("minuscole") != std::string::npos;
            });
        // Comparing in both directions fails on a missed lower-case letter and also on a capital
        // or sign that is wrongly reported.
        EXPECT_EQ(reported, c.lowerCase) << ::testing::PrintToString(violations);
    }
}

// Damaged files are reported, never read past: the checker runs to its end
// over every single-byte damage and every truncation of the indexes and
// street files.
TEST(CheckDamagedFiles, AreReportedWithoutFailing) {
    TempDir source, output;
    smallSources().write(source.path());
    ASSERT_TRUE(build(source.path(), output.path()).ok);
    // Each file is damaged on its own while the others stay as built.
    for (const char* name : {"localita.lox", "locacap.cod", "locapv.cod", "zone/roma.loc"}) {
        const auto file = output.path() / name;
        const auto original = readBytes(file);
        // For every offset the file is checked twice: once with that byte set to 0xFF, and once
        // cut to its first i bytes, so i = 0 checks an empty file.
        for (std::size_t i = 0; i < original.size(); ++i) {
            auto damaged = original;
            damaged[i] = '\xFF';
            writeBytes(file, damaged);
            EXPECT_NO_THROW(check(output.path())) << name << " byte " << i;
            // No restore is needed between offsets, because each pass writes the file in full
            // before checking it.
            writeBytes(file, original.substr(0, i));
            EXPECT_NO_THROW(check(output.path())) << name << " cut at " << i;
        }
        // The file is restored before moving to the next one, so damages never combine.
        writeBytes(file, original);
    }
}

} // namespace
} // namespace lumetra::data::test
