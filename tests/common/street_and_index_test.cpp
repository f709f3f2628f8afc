// The street row reader and the prefix-index lookup that both windows use.
#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "common/street_row.h"
#include "common/zone_cities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lumetra {
namespace {

namespace fs = std::filesystem;

// Encodes each record into its own buffer of Rec::Size bytes and writes the buffers back to back,
// so record n (counting from 1) starts at byte (n - 1) * Rec::Size. Opening for output truncates
// any file already there, which lets a test rewrite the same path once per case.
template <class Rec> void writeRecords(const fs::path& file, const std::vector<Rec>& records) {
    std::ofstream out(file, std::ios::binary);
    for (const Rec& rec : records) {
        // A fresh buffer for every record, value-initialised to zeros, so nothing left over from
        // the record before can reach the file.
        std::vector<std::uint8_t> bytes(Rec::Size);
        rec.encode(bytes);
        out.write(reinterpret_cast<const char*>(bytes.data()), Rec::Size);
    }
}

// Five street rows over a civic file of three records. The last field of each street row is a
// civic number: 0 and -1 name no civic text, 1 and 3 name civic records, and 4 lies past the end
// of the civic file.
class StreetRowTest : public ::testing::Test {
protected:
    StreetRowTest() {
        // The process id in the folder name keeps test processes that run side by side from
        // sharing files.
        dir = fs::temp_directory_path() / ("lumetra-street-row-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A street name of 40 characters; the first test expects all 40 back.
        std::string longVia(40, 'V');
        writeRecords<TViaRec>(dir / "s.loc", {{longVia, "VIA", "RM", "00185", "ROMA 1", 0},
                                              {"VIA B", "VIA", "RM", "00186", "ROMA 2", -1},
                                              {"VIA C", "PIAZZA", "RM", "00187", "ROMA 3", 1},
                                              {"VIA D", "VIA", "RM", "00188", "ROMA 4", 3},
                                              {"VIA E", "VIA", "RM", "00189", "ROMA 5", 4}});
        // The third civic text is 70 characters long and must come back whole.
        writeRecords<TCivicoRec>(dir / "s.civ", {{"DA 1 A 9"}, {"PARI"}, {std::string(70, 'C')}});
        EXPECT_TRUE(streets.open((dir / "s.loc").string(), TViaRec::Size));
        EXPECT_TRUE(civici.open((dir / "s.civ").string(), TCivicoRec::Size));
    }
    ~StreetRowTest() override { fs::remove_all(dir); }

    fs::path dir;
    RecordFile streets, civici;
};

// Each ReadStreetRow reads the next street row. The civic text comes from the record that the
// row's civic number names, and it is empty when that number is zero or negative.
TEST_F(StreetRowTest, ReadsTheCivicTextThatCivNames) {
    struct Expected {
        std::string via, denom, cap, civ;
    };
    // The rows in file order: civic numbers 0 and -1 give "", 1 gives the first civic record and 3
    // gives the third.
    std::vector<Expected> expected{{std::string(40, 'V'), "VIA", "00185", ""},
                                   {"VIA B", "VIA", "00186", ""},
                                   {"VIA C", "PIAZZA", "00187", "DA 1 A 9"},
                                   {"VIA D", "VIA", "00188", std::string(70, 'C')}};
    for (const auto& e : expected) {
        StreetRow row = ReadStreetRow(streets, civici, true);
        EXPECT_EQ(row.Via, e.via);
        EXPECT_EQ(row.Denom, e.denom);
        EXPECT_EQ(row.Pv, "RM");
        EXPECT_EQ(row.Cap, e.cap);
        EXPECT_EQ(row.Civ, e.civ) << e.via;
    }
    // After four rows the position is 4: the next row read is the fifth, VIA E, whose civic number
    // 4 points one past the three civic records.
    EXPECT_EQ(streets.position(), 4);
    // Civ 4 of a three-record civic file.
    EXPECT_THROW(ReadStreetRow(streets, civici, true), IoError);
}

// With false as the third argument, the civic number is never followed. All five rows read without
// an error, even VIA E with its out-of-range 4, and the civic file keeps the position it was
// given.
TEST_F(StreetRowTest, WithoutCivicFileTheCivicTextIsEmptyAndTheFileUntouched) {
    // A position other than 0, so that a read of the civic file would show as a change.
    civici.seek(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReadStreetRow(streets, civici, false).Civ, "");
    EXPECT_EQ(civici.position(), 2);
    EXPECT_TRUE(streets.eof());
}

// Ascending keys looked up by halves give what going through them in order
// gives.
TEST(FindRun, TakesTheFirstKeyThatTheSearchKeyBegins) {
    // The keys ascend, with "BA" twice. Each start is the 1-based first entry of a key's run. A
    // run ends one entry before the next key's start, and the last run ends at the total that is
    // passed to findRun.
    std::vector<std::string> keys{"ABA", "ABB", "BA", "BA", "BAR", "ZUG"};
    std::vector<int> starts{1, 3, 7, 7, 8, 12};
    struct Case {
        const char* key;
        int first, last, entry; // 0, 0: no run
    };
    // The lookup that goes through the keys in order and the one by halves must agree on every
    // case.
    for (bool byHalves : {false, true}) {
        // For example, "A" begins "ABA", so entry 0 gives first 1 and last 3 - 1 = 2. "B" takes
        // the first "BA" (entry 2): its next key starts at 7 too, so the run is 7 to 6, with no
        // entries. "Z" ends at the total, 15. "AB" takes ABA rather than ABB, since ABA comes
        // first. A key longer than every index key, the empty key, lower case and a byte no key
        // begins with all give no run.
        for (Case c : {Case{"A", 1, 2, 0}, Case{"ABB", 3, 6, 1}, Case{"B", 7, 6, 2},
                       Case{"BA", 7, 6, 2}, Case{"BAR", 8, 11, 4}, Case{"Z", 12, 15, 5},
                       Case{"ZUGX", 0, 0, 0}, Case{"C", 0, 0, 0}, Case{"", 0, 0, 0},
                       Case{"a", 0, 0, 0}, Case{"AB", 1, 2, 0}, Case{"\xFF", 0, 0, 0}}) {
            // 15 is the number of entries in the ordering, so the run of the last key ends at 15.
            auto run = findRun(keys, starts, c.key, 15, byHalves);
            if (c.first == 0) {
                EXPECT_FALSE(run) << c.key << byHalves;
            } else {
                // ASSERT, so that run is never dereferenced when empty.
                ASSERT_TRUE(run) << c.key << byHalves;
                EXPECT_EQ(run->first, c.first) << c.key << byHalves;
                EXPECT_EQ(run->last, c.last) << c.key << byHalves;
                EXPECT_EQ(run->entry, c.entry) << c.key << byHalves;
            }
        }
    }
}

// Only an index whose keys ascend is looked up by halves: in any other the
// first matching key may come after greater ones.
TEST(FindRun, KeysThatDoNotAscendAreGoneThroughInOrder) {
    const auto dir = fs::temp_directory_path() / ("lumetra-index-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // loadPrefixIndex reports a repeated key as still ascending. In the last case, "BAR", "ABA",
    // "BA", going through in order gives entry 0, because "BA" begins "BAR" and BAR comes first. A
    // lookup by halves could instead land on "BA" at entry 2.
    const struct {
        std::vector<TChiaveRec> index;
        bool ascending;
        int entry; // of the run of "BA"
    } cases[] = {
        {{{"AB", 1}, {"BA", 4}, {"BB", 9}}, true, 1},
        {{{"AB", 1}, {"BA", 4}, {"BA", 6}}, true, 1},
        {{{"BB", 1}, {"BA", 4}, {"AB", 9}}, false, 1},
        {{{"BAR", 1}, {"ABA", 4}, {"BA", 9}}, false, 0},
    };
    for (const auto& c : cases) {
        // The same file is rewritten for each case, and writeRecords truncates it first.
        writeRecords<TChiaveRec>(dir / "i.lox", c.index);
        RecordFile index;
        ASSERT_TRUE(index.open((dir / "i.lox").string(), TChiaveRec::Size));
        std::vector<std::string> keys;
        std::vector<int> starts;
        // Fills keys and starts from the index records, and the result chooses how findRun will
        // search.
        const bool ascending = loadPrefixIndex(index, keys, starts);
        EXPECT_EQ(ascending, c.ascending) << c.index[0].Chiave;
        // 20 entries, more than any Num in the cases, so every run ends inside the ordering.
        auto run = findRun(keys, starts, "BA", 20, ascending);
        ASSERT_TRUE(run) << c.index[0].Chiave;
        EXPECT_EQ(run->entry, c.entry) << c.index[0].Chiave;
        // The run begins at the Num of the index record that matched: starts are the records' Num
        // fields.
        EXPECT_EQ(run->first, c.index[static_cast<std::size_t>(c.entry)].Num);
    }
    fs::remove_all(dir);
}

// An index covers its ordering when its last key is the key of the
// ordering's last entry; one cut short, or of another set, is an error that
// names it, its last key, the ordering and the key it should have ended with.
TEST(IndexCoverage, TheLastKeyIsTheKeyOfTheOrderingsLastEntry) {
    // The files are opened for their paths, which the expected error message names.
    const auto dir = fs::temp_directory_path() / ("lumetra-cover-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeRecords<TChiaveRec>(dir / "i.lox", {{"X", 1}});
    writeRecords<TChiaveRec>(dir / "o.loc", {{"X", 1}});
    RecordFile index, ordering;
    ASSERT_TRUE(index.open((dir / "i.lox").string(), TChiaveRec::Size));
    ASSERT_TRUE(ordering.open((dir / "o.loc").string(), TChiaveRec::Size));
    // keyLen is the key length. The last index key must equal the first keyLen characters of
    // lastField, or the whole field when it is shorter. For example, "ROMA" with a length of 3
    // needs "ROM", so "RO" fails, while a field of just "RO" is covered by "RO". "99950" needs
    // "999".
    const struct {
        std::vector<std::string> keys;
        const char* lastField;
        std::size_t keyLen;
        const char* lastKey; // nullptr: covered
    } cases[] = {
        {{"ABA", "VEN", "ZUN"}, "ZUNGRI", 3, nullptr},
        {{"ABA", "VEN"}, "ZUNGRI", 3, "ZUN"},
        {{"ABA", "RO"}, "RO", 3, nullptr}, // a name shorter than a key
        {{"ABA", "RO"}, "ROMA", 3, "ROM"}, // a shorter key is not enough
        {{"MI", "UD"}, "UD", 2, nullptr},  // province codes
        {{"AL", "MI"}, "UD", 2, "UD"},
        {{"FOR", "FO\xCC"}, "FO\xCCX", 3, nullptr}, // Windows-1252 bytes
        {{"001", "999"}, "99950", 3, nullptr},
        {{"001", "998"}, "99950", 3, "999"},
    };
    for (const auto& c : cases) {
        if (!c.lastKey) {
            // EXPECT_NO_THROW reports a failure if requireIndexCovers throws anything, not only
            // IoError.
            EXPECT_NO_THROW(requireIndexCovers(c.keys, c.lastField, c.keyLen, index, ordering))
                << c.lastField;
            continue;
        }
        try {
            requireIndexCovers(c.keys, c.lastField, c.keyLen, index, ordering);
            // Reached only when no error was thrown.
            ADD_FAILURE() << c.lastField << ": no error";
        } catch (const IoError& e) {
            // The whole message is compared: index path, its last key, ordering path, expected
            // key, then a carriage return and the remedy text.
            EXPECT_EQ(e.what(), "Errore di I/O su " + index.path() + ": l'ultima chiave, \"" +
                                    c.keys.back() + "\", non è quella dell'ultima voce di " +
                                    ordering.path() + ", \"" + c.lastKey +
                                    "\": l'indice è incompleto o di un altro insieme di dati\r" +
                                    IoErrorRemedy)
                << c.lastField;
        }
    }
    // The keys are Windows-1252 on disk and shown as text.
    try {
        // The key holds a Windows-1252 byte; the message must show it as the letter it stands for,
        // in UTF-8.
        requireIndexCovers({"\xC8RB"}, "ZETA", 3, index, ordering);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("l'ultima chiave, \"ÈRB\""));
    }
    fs::remove_all(dir);
}

// An index fits its ordering when each run that lies within it is the run of
// one key: what a set's own index is. One emptied, or of another set, is an
// error naming the file that does not fit, and what does not.
TEST(IndexFit, EachRunWithinTheOrderingIsTheRunOfOneKey) {
    const auto dir = fs::temp_directory_path() / ("lumetra-fit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Every run that lies within the ordering must cover entries of one key only. In
    // RunStartingInsideAKey, starts 1, 3 and 4 over AB1, AB2, AB3 and BC1 make run 2 begin at AB3,
    // whose key "AB" is that of entry 2. In RunOfTwoKeys, starts 1 and 6 make run 1 span entries 1
    // to 5, from AB to BC. In RunOfNoEntries, two runs start at 3, so run 2 has none.
    const struct {
        const char* name;
        std::vector<std::string> ordering; // the search field of each entry
        std::vector<int> starts;
        const char* failure; // nullptr: fits; else what the error says
        bool namesTheOrdering = false;
        // The index's last key; nullptr: the key of the ordering's last entry.
        // The others are not looked at.
        const char* lastKey = nullptr;
    } cases[] = {
        {"Fits", {"AB1", "AB2", "BC1", "BC2", "BC3", "CD1"}, {1, 3, 6}, nullptr},
        {"FieldsShorterThanAKey", {"A", "AB1", "AB2", "B"}, {1, 2, 4}, nullptr},
        // Runs that leave the ordering are the searches' to report.
        {"RunsLeavingTheOrdering", {"AB1", "AB2", "BC1", "BC2", "BC3", "CD1"}, {1, 40, 6}, nullptr},
        {"NeitherHasEntries", {}, {}, nullptr},
        {"FirstRunAfterTheFirstEntry",
         {"AB1", "AB2", "BC1", "BC2", "BC3", "CD1"},
         {2, 3, 6},
         "il record 1 non corrisponde a {ordering}: la prima serie comincia alla voce 2, non alla "
         "prima"},
        {"RunStartingInsideAKey",
         {"AB1", "AB2", "AB3", "BC1"},
         {1, 3, 4},
         "il record 2 non corrisponde a {ordering}: la sua serie comincia alla voce 3, \"AB\", che "
         "ha la chiave della voce prima"},
        {"RunOfTwoKeys",
         {"AB1", "AB2", "BC1", "BC2", "BC3", "CD1"},
         {1, 6},
         "il record 1 non corrisponde a {ordering}: la sua serie, dalla voce 1 alla voce 5, "
         "comincia con \"AB\" e finisce con \"BC\""},
        {"RunOfNoEntries",
         {"AB1", "AB2", "BC1", "BC2", "BC3", "CD1"},
         {1, 3, 3, 6},
         "il record 2 non corrisponde a {ordering}: la sua serie non ha voci (la serie seguente "
         "comincia alla voce 3)"},
        {"IndexWithoutKeys",
         {"AB1", "AB2"},
         {},
         "l'indice non ha chiavi, ma {ordering} ha 2 voci: l'indice è incompleto o di un altro "
         "insieme di dati"},
        {"OrderingWithoutEntries",
         {},
         {1},
         "il file non ha voci, ma il suo indice {index} ha 1 chiave: il file è incompleto o di un "
         "altro insieme di dati",
         true},
        {"LastKeyNotTheOrderingsLast",
         {"AB1", "AB2", "BC1"},
         {1, 3},
         "l'ultima chiave, \"AB\", non è quella dell'ultima voce di {ordering}, \"BC\"",
         false,
         "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> keys;
        std::vector<TChiaveRec> records;
        // One index record per start. Each key is a placeholder except the last, which is lastKey,
        // or the first two characters of the ordering's last field, or "K" when the ordering is
        // empty.
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            keys.push_back("K" + std::to_string(i));
            if (i + 1 == c.starts.size())
                keys.back() = c.lastKey            ? c.lastKey
                              : c.ordering.empty() ? "K"
                                                   : c.ordering.back().substr(0, 2);
            records.push_back({keys.back(), static_cast<std::int16_t>(c.starts[i])});
        }
        std::vector<TChiaveRec> entries;
        // One ordering record per entry. The check reads the fields through keyAt, so the file's
        // Num is never compared.
        for (const std::string& field : c.ordering)
            entries.push_back({field.substr(0, 3), 1});
        writeRecords<TChiaveRec>(dir / "i.lox", records);
        writeRecords<TChiaveRec>(dir / "o.loc", entries);
        RecordFile index, ordering;
        ASSERT_TRUE(index.open((dir / "i.lox").string(), TChiaveRec::Size));
        ASSERT_TRUE(ordering.open((dir / "o.loc").string(), TChiaveRec::Size));
        int reads = 0;
        // Reads the search field of the 1-based entry from the case data and counts the reads.
        // at() throws for a position outside the ordering, so the passing case with a run that
        // starts at 40 also shows that position is never read.
        const KeyAt keyAt = [&](int position) {
            ++reads;
            return c.ordering.at(static_cast<std::size_t>(position - 1));
        };
        if (!c.failure) {
            // 2 is the key length used by every case.
            EXPECT_NO_THROW(requireIndexFits(keys, c.starts, 2, keyAt, index, ordering));
            // A fitting index is checked from run boundaries, not every entry: at most two reads
            // per run and one more. Fits, with three runs, allows 7.
            EXPECT_LE(reads, 2 * static_cast<int>(c.starts.size()) + 1) << "reads per run";
            continue;
        }
        try {
            requireIndexFits(keys, c.starts, 2, keyAt, index, ordering);
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            // Puts the real paths in place of the placeholders; only the first occurrence of each
            // is replaced.
            std::string failure = c.failure;
            for (const auto& [name, path] :
                 {std::pair{std::string("{ordering}"), ordering.path()}, {"{index}", index.path()}})
                if (const auto at = failure.find(name); at != std::string::npos)
                    failure.replace(at, name.size(), path);
            // StartsWith, because the message may go on after the part under test. The file named
            // is the ordering only when namesTheOrdering is set.
            EXPECT_THAT(e.what(),
                        ::testing::StartsWith(
                            "Errore di I/O su " +
                            (c.namesTheOrdering ? ordering.path() : index.path()) + ": " + failure))
                << e.what();
        }
    }
    fs::remove_all(dir);
}

TEST(ZoneCities, NameTheirFilesInTheZoneFolder) {
    // The table has 28 cities; entries 19, 20 and 25 are checked by position.
    EXPECT_EQ(ZoneCities.size(), 28u);
    EXPECT_STREQ(ZoneCities[19].name, "Reggio Calabria");
    EXPECT_STREQ(ZoneCities[20].cap, "00100");
    EXPECT_STREQ(ZoneCities[25].base, "mestre");
    EXPECT_STREQ(ZoneCities[25].cap, "30170");
    // The street, index and civic paths are the zone folder of the root, then the city's base name
    // with .loc, .lox and .civ.
    auto paths = streetPaths("/opt/lumetra", ZoneCities[19].base);
    EXPECT_EQ(paths.streets, "/opt/lumetra/zone/regcal.loc");
    EXPECT_EQ(paths.index, "/opt/lumetra/zone/regcal.lox");
    EXPECT_EQ(paths.civici, "/opt/lumetra/zone/regcal.civ");
    EXPECT_EQ(zoneFolder("/opt/lumetra"), "/opt/lumetra/zone");
}

} // namespace
} // namespace lumetra
