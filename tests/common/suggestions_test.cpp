// What a failed search probably meant: the kinds of closeness, and the best
// entries of a record file, read in place.
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/suggestions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumetra {
namespace {

namespace fs = std::filesystem;

TEST(Suggestions, KindsOfCloseness) {
    const struct {
        const char* name;
        const char* typed;
        int kind;
    } cases[] = {
        // One letter or apostrophe from a beginning of the name.
        {"CITTA' DI CASTELLO", "CITTA DI CASTELLO", 0},
        {"CITTA' DI CASTELLO", "CITTA DI", 0},
        {"REGGIO DI CALABRIA", "REGIO DI", 0}, // a letter less
        {"ROMA", "ROMAA", 0},                  // a letter more
        {"ROMA", "ROKA", 0},                   // a letter other
        {"SANT'ANGELO", "SANTANGELO", 0},      // an apostrophe less
        {"ROMA", "RXMX", -1},                  // two letters other
        {"ROMA", "RA", -1},                    // too short to be misspelt
        // Each typed word begins a word of the name.
        {"REGGIO NELL'EMILIA", "REGGIO EMILIA", 1},
        {"REGGIO DI CALABRIA", "REGGIO CALABRIA", 1},
        {"SAN GIOVANNI IN PERSICETO", "S. GIOVANNI", 1},
        {"REGGIO NELL'EMILIA", "EMILIA REGGIO", 2},
        {"REGGIO NELL'EMILIA", "REGGIO ROMAGNA", -1},
        {"MONTE SAN SAVINO", "SAVINO", 1},
        // What begins the name is found by the search itself.
        {"ROMA", "ROM", -1},
        {"ROMA", "ROMA", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(suggestionKind(c.name, c.typed), c.kind) << c.name << " / " << c.typed;
}

class SuggestRecords : public ::testing::Test {
protected:
    SuggestRecords() {
        dir_ = fs::temp_directory_path() / ("lumetra-suggestions-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream out(file(), std::ios::binary);
        for (const char* name : {"CASTEL DI SANGRO", "CITTA' DI CASTELLO", "REGGIO DI CALABRIA",
                                 "REGGIO NELL'EMILIA", "SAN GIOVANNI A PIRO", "SAN GIOVANNI BIANCO",
                                 "SAN GIOVANNI IN PERSICETO", "SANTA GIUSTINA"}) {
            std::vector<std::uint8_t> bytes(TLocalitaRec::Size);
            TLocalitaRec record;
            record.Loc = name;
            record.encode(bytes);
            out.write(reinterpret_cast<const char*>(bytes.data()), TLocalitaRec::Size);
        }
    }
    ~SuggestRecords() override { fs::remove_all(dir_); }
    SuggestRecords(const SuggestRecords&) = delete;
    SuggestRecords& operator=(const SuggestRecords&) = delete;

    std::string file() const { return (dir_ / "localita.loc").string(); }

    std::vector<int> suggest(const char* typed, std::size_t limit = 5) {
        RecordFile loc;
        EXPECT_TRUE(loc.open(file(), TLocalitaRec::Size));
        return suggestRecords(loc, TLocalitaRec::LocField, typed, limit);
    }

    fs::path dir_;
};

TEST_F(SuggestRecords, BestFirstThenShorterThenInFileOrder) {
    EXPECT_EQ(suggest("REGGIO EMILIA"), (std::vector<int>{3}));
    EXPECT_EQ(suggest("REGGIO CALABRIA"), (std::vector<int>{2}));
    EXPECT_EQ(suggest("CITTA DI CASTELLO"), (std::vector<int>{1}));
    // Shorter names first: A PIRO and BIANCO before IN PERSICETO.
    EXPECT_EQ(suggest("S. GIOVANNI"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(suggest("S. GIOVANNI", 2), (std::vector<int>{4, 5}));
    // A misspelling before a match of words: CASTELLO begins no name, but
    // one word of CITTA' DI CASTELLO.
    EXPECT_EQ(suggest("CASTELLO"), (std::vector<int>{1}));
    EXPECT_EQ(suggest("CASTEL DI SANGRI"), (std::vector<int>{0}));
    EXPECT_TRUE(suggest("ZURIGO").empty());
    EXPECT_TRUE(suggest("").empty());
}

TEST_F(SuggestRecords, AFileCutShortIsAReadError) {
    fs::resize_file(file(), TLocalitaRec::Size * 3);
    RecordFile loc;
    ASSERT_TRUE(loc.open(file(), TLocalitaRec::Size));
    fs::resize_file(file(), TLocalitaRec::Size * 2);
    EXPECT_THROW(suggestRecords(loc, TLocalitaRec::LocField, "REGGIO EMILIA", 5), IoError);
}

} // namespace
} // namespace lumetra
