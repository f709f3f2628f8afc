// The note beside locality files that hold places from GeoNames: it stands
// for the localita.loc it was written with, and for no other.
#include "common/geonames_note.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace lumetra::data::test {
namespace {

namespace fs = std::filesystem;

TEST(GeoNamesNote, StandsForTheLocalityFileItWasWrittenWith) {
    const std::string loc(161 * 3, 'x');
    struct Case {
        const char* name;
        std::string note; // empty: none
        std::string localitaLoc;
        bool holds;
    };
    const Case cases[] = {
        {"written with it", geoNamesNote(loc, 2, "IT.txt"), loc, true},
        {"one byte changed", geoNamesNote(loc, 2, "IT.txt"), "y" + loc.substr(1), false},
        // A package upgrade puts back a localita.loc of its own.
        {"another size", geoNamesNote(loc, 2, "IT.txt"), loc.substr(161), false},
        {"no note", "", loc, false},
        {"a note of other text", "Frazioni: GeoNames\n", loc, false},
        {"too long to be one", geoNamesNote(loc, 2, "IT.txt") + std::string(5000, ' '), loc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir.path() / "localita.loc", c.localitaLoc);
        if (!c.note.empty())
            writeBytes(dir.path() / GeoNamesNoteFile, c.note);
        EXPECT_EQ(holdsGeoNamesPlaces(dir.path().string()), c.holds);
    }
}

TEST(GeoNamesNote, NamesItsSourceLicenceAndCredit) {
    const std::string note = geoNamesNote("abc", 9557, "IT.txt");
    EXPECT_NE(note.find("9557 frazioni e località dai codici postali di GeoNames (IT.txt)"),
              std::string::npos);
    EXPECT_NE(note.find("Creative Commons Attribuzione 4.0"), std::string::npos);
    EXPECT_NE(note.find("Credito: GeoNames."), std::string::npos);
    EXPECT_NE(note.find("\nlocalita.loc: 3 byte, FNV-1a e71fa2190541574b\n"), std::string::npos);
}

// Files that are not regular files are not opened: a FIFO would wait for a
// writer.
TEST(GeoNamesNote, OnlyRegularFilesAreRead) {
    const std::string loc(161, 'x');
    for (const char* fifo : {"localita.loc", GeoNamesNoteFile}) {
        SCOPED_TRACE(fifo);
        TempDir dir;
        writeBytes(dir.path() / "localita.loc", loc);
        writeBytes(dir.path() / GeoNamesNoteFile, geoNamesNote(loc, 1, "IT.txt"));
        fs::remove(dir.path() / fifo);
        ASSERT_EQ(::mkfifo((dir.path() / fifo).c_str(), 0600), 0);
        EXPECT_FALSE(holdsGeoNamesPlaces(dir.path().string()));
    }
    TempDir missing;
    EXPECT_FALSE(holdsGeoNamesPlaces((missing.path() / "none").string()));
}

} // namespace
} // namespace lumetra::data::test
