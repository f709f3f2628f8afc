// The record-file layer the program and the builder share: bounds, counts,
// signed values, Windows-1252 text and damaged short strings.
#include "common/cp1252.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/short_string.h"
#include "support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace lumetra::data::test {
namespace {

namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test {
protected:
    // A file of `count` 6-byte records, record n filled with the byte n,
    // followed by `extra` bytes.
    std::string makeFile(int count, int extra = 0) {
        std::string bytes;
        for (int n = 0; n < count; ++n)
            bytes += std::string(6, static_cast<char>(n));
        bytes += std::string(static_cast<std::size_t>(extra), 'x');
        auto path = (dir.path() / "records").string();
        writeBytes(path, bytes);
        return path;
    }

    TempDir dir;
    RecordFile file;
};

TEST_F(RecordFileTest, SeekOutsideTheFileAndReadAtTheEndAreIoErrors) {
    ASSERT_TRUE(file.open(makeFile(3), 6));
    EXPECT_THROW(file.seek(-1), IoError);
    EXPECT_THROW(file.seek(4), IoError);
    file.seek(3);
    EXPECT_TRUE(file.eof());
    EXPECT_THROW(file.read(), IoError);
    file.seek(2);
    EXPECT_EQ(file.read()[0], 2);
    EXPECT_EQ(file.position(), 3);
}

TEST_F(RecordFileTest, ReopenPutsThePositionAtZero) {
    auto path = makeFile(3);
    ASSERT_TRUE(file.open(path, 6));
    file.seek(2);
    ASSERT_TRUE(file.open(path, 6));
    EXPECT_EQ(file.position(), 0);
    EXPECT_EQ(file.read()[0], 0);
}

TEST_F(RecordFileTest, TrailingPartialRecordIsNotCounted) {
    ASSERT_TRUE(file.open(makeFile(3, 5), 6));
    EXPECT_EQ(file.recordCount(), 3);
    file.seek(3);
    EXPECT_THROW(file.read(), IoError);
}

TEST_F(RecordFileTest, FileShorterThanOneRecordIsAnIoErrorAtOpen) {
    EXPECT_THROW(file.open(makeFile(0, 5), 6), IoError);
}

TEST_F(RecordFileTest, AnEmptyFileHoldsNoRecords) {
    ASSERT_TRUE(file.open(makeFile(0), 6));
    EXPECT_EQ(file.recordCount(), 0);
    EXPECT_TRUE(file.eof());
    file.seek(0);
    EXPECT_THROW(file.seek(1), IoError);
    EXPECT_THROW(file.read(), IoError);
}

// A file cut short while it is open, as a copy over it in place does.
TEST_F(RecordFileTest, AFileThatShrankIsAnIoErrorNotACrash) {
    auto path = makeFile(5000);
    ASSERT_TRUE(file.open(path, 6));
    file.seek(4000);
    EXPECT_EQ(file.read()[0], static_cast<std::uint8_t>(4000 % 256));
    fs::resize_file(path, 6 * 10);
    file.seek(4990);
    EXPECT_THROW(file.read(), IoError);
    file.seek(9);
    EXPECT_EQ(file.read()[0], 9);
}

// Record numbers are signed 16-bit values: a file of more records is refused
// when it is opened, before anything is read, however large it is (a sparse
// gigabyte among them).
TEST_F(RecordFileTest, FilesBeyondTheFormatsRecordLimitAreRefusedAtOpen) {
    const auto path = dir.path() / "index";
    const struct {
        std::uintmax_t bytes;
        const char* error; // nullptr: the file opens
    } cases[] = {
        {6u * RecordFile::MaxRecords, nullptr},
        {6u * RecordFile::MaxRecords + 5, nullptr},
        {6u * (RecordFile::MaxRecords + 1), "file troppo grande: 32768 record, il formato ne "
                                            "ammette al più 32767"},
        {std::uintmax_t{1} << 30, "file troppo grande: 178956970 record"},
    };
    for (const auto& c : cases) {
        writeBytes(path, "");
        fs::resize_file(path, c.bytes);
        if (!c.error) {
            ASSERT_TRUE(file.open(path.string(), 6)) << c.bytes;
            EXPECT_EQ(file.recordCount(), RecordFile::MaxRecords);
            continue;
        }
        try {
            file.open(path.string(), 6);
            ADD_FAILURE() << c.bytes << " bytes opened";
        } catch (const IoError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.error));
        }
        EXPECT_FALSE(file.isOpen());
    }
}

// Messages number records from 1, name the file and end with what the user
// can do.
TEST_F(RecordFileTest, ErrorsNameTheFileAndNumberRecordsFromOne) {
    const auto path = makeFile(5000);
    const struct {
        const char* name;
        std::function<void(RecordFile&)> step;
        std::string message;
    } cases[] = {
        {"read at the end",
         [](RecordFile& f) {
             f.seek(5000);
             f.read();
         },
         "lettura oltre la fine del file, al record 5001"},
        {"seek beyond the end", [](RecordFile& f) { f.seek(5001); },
         "record 5002 fuori dal file (5000 record)"},
        {"a file cut short",
         [&](RecordFile& f) {
             fs::resize_file(path, 6 * 4000);
             f.seek(4500);
             f.read();
         },
         "lettura del record 4501 non riuscita: il file è cambiato o è illeggibile"},
    };
    for (const auto& c : cases) {
        RecordFile f;
        ASSERT_TRUE(f.open(path, 6));
        try {
            c.step(f);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.what(),
                      "Errore di I/O su " + path + ": " + c.message + "\r" + IoErrorRemedy)
                << c.name;
        }
    }
}

// A file moved into the place of an open one, or a path with nothing at it,
// is not the open file.
TEST_F(RecordFileTest, IsFileAtTellsTheOpenFileFromOnePutInItsPlace) {
    const auto path = makeFile(3);
    ASSERT_TRUE(file.open(path, 6));
    EXPECT_TRUE(file.isFileAt(path));
    const auto other = (dir.path() / "other").string();
    writeBytes(other, std::string(12, 'x'));
    EXPECT_FALSE(file.isFileAt(other));
    fs::rename(other, path);
    EXPECT_FALSE(file.isFileAt(path));
    ASSERT_TRUE(file.open(path, 6));
    EXPECT_TRUE(file.isFileAt(path));
    fs::remove(path);
    EXPECT_FALSE(file.isFileAt(path));
    file.close();
    EXPECT_FALSE(file.isFileAt(path));
}

// A file written over in place (the same file, new bytes) has changed, by its
// size or, at the same size, by its modification time; a file moved into its
// place leaves the open one as it was.
TEST_F(RecordFileTest, ChangedTellsAFileWrittenOverInPlace) {
    const auto path = makeFile(3);
    EXPECT_FALSE(file.changed()) << "a closed file";
    ASSERT_TRUE(file.open(path, 6));
    EXPECT_FALSE(file.changed());
    file.seek(2);
    file.read();
    EXPECT_FALSE(file.changed()) << "reading changes nothing";

    // The same size, another modification time.
    const timespec earlier[2] = {{1000000000, 0}, {1000000000, 0}};
    writeBytes(path, std::string(18, 'y'));
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), earlier, 0), 0);
    EXPECT_TRUE(file.changed());

    ASSERT_TRUE(file.open(path, 6));
    EXPECT_FALSE(file.changed());
    // Another size, the same modification time.
    fs::resize_file(path, 24);
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), earlier, 0), 0);
    EXPECT_TRUE(file.changed());

    ASSERT_TRUE(file.open(path, 6));
    const auto other = (dir.path() / "other").string();
    writeBytes(other, std::string(30, 'z'));
    fs::rename(other, path);
    EXPECT_FALSE(file.changed());
    file.close();
    EXPECT_FALSE(file.changed());
}

// A file written again with its size and modification time put back (`cp`
// and then `touch -r`, or two writes within the same second): its change
// time, which no one can set back, tells it. A name of the file made or
// removed moves that time too, and is no change of its bytes; a file put in
// its place by a rename leaves the open one as it was, and replaced() tells
// it.
TEST_F(RecordFileTest, ChangedTellsAWriteWhoseSizeAndTimesArePutBack) {
    // Writes the file again with other bytes of the same size and sets its
    // modification time to the second it had, in the given nanosecond.
    auto rewriteAt = [](const std::string& path, bool sameNanosecond) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        writeBytes(path, std::string(18, 'y'));
        const long nanoseconds =
            sameNanosecond ? before.st_mtim.tv_nsec : (before.st_mtim.tv_nsec + 1) % 1000000000;
        const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const struct {
        const char* name;
        std::function<void(const std::string& path)> change;
        bool changed;
        bool replaced = false;
    } cases[] = {
        {"RewrittenWithItsTimePutBack", [&](const std::string& path) { rewriteAt(path, true); },
         true},
        {"RewrittenInTheSameSecond", [&](const std::string& path) { rewriteAt(path, false); },
         true},
        {"PermissionsChanged",
         [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0600), 0); }, true},
        {"AnotherNameMade",
         [](const std::string& path) { fs::create_hard_link(path, path + ".link"); }, false},
        {"ItsNameRemoved", [](const std::string& path) { fs::remove(path); }, false},
        {"ReplacedByARename",
         [](const std::string& path) {
             writeBytes(path + ".new", std::string(18, 'z'));
             fs::rename(path + ".new", path);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = makeFile(3);
        fs::remove(path + ".link");
        ASSERT_TRUE(file.open(path, 6));
        EXPECT_FALSE(file.changed());
        EXPECT_FALSE(file.replaced());
        c.change(path);
        EXPECT_EQ(file.changed(), c.changed);
        EXPECT_EQ(file.replaced(), c.replaced);
        file.close();
    }
}

// Written again within one tick of the clock that the file's times are kept
// by, a file keeps its size and its times: its first or its last record
// tells it.
TEST_F(RecordFileTest, ChangedTellsAWriteWithinOneTickOfTheClock) {
    int withinATick = 0;
    for (int attempt = 0; attempt < 40 && withinATick < 4; ++attempt) {
        const auto path = makeFile(3);
        struct stat before {
        }, after{};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_TRUE(file.open(path, 6));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const off_t record = attempt % 2 == 0 ? 0 : 2;
        ASSERT_EQ(::pwrite(fd, "zzzzzz", 6, record * 6), 6);
        ::close(fd);
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // Only a write that left the times as they were shows the records.
        if (after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
            after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
            after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
            after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            continue;
        ++withinATick;
        EXPECT_TRUE(file.changed()) << "record " << record + 1;
    }
    if (withinATick == 0)
        GTEST_SKIP() << "no write fell within one tick of the file system's clock";
}

void wakeUp(int) {}

// A FIFO, a folder or a device in place of a data file is refused at once,
// naming the file: opening a FIFO for reading must not wait for a writer.
// An alarm ends an open that waits, so that the fault shows as a failure.
TEST_F(RecordFileTest, FilesThatAreNotRegularAreRefusedWithoutWaiting) {
    const auto fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = (dir.path() / "folder").string();
    fs::create_directory(folder);
    struct sigaction alarmAction {};
    alarmAction.sa_handler = wakeUp; // no SA_RESTART: the waiting open fails
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &alarmAction, &previous), 0);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "una FIFO"}, {folder, "una cartella"}, {"/dev/null", "un dispositivo"}};
    for (const auto& [path, kind] : cases) {
        ::alarm(2);
        try {
            file.open(path, 6);
            ADD_FAILURE() << path << ": no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.what(), "Errore di I/O su " + path + ": non è un file di dati ma " + kind +
                                    "\r" + IoErrorRemedy);
        }
        ::alarm(0);
        EXPECT_FALSE(file.isOpen()) << path;
    }
    ::sigaction(SIGALRM, &previous, nullptr);
}

// The run scan finds what seeking to each record and reading it finds, ends
// at the same read position and fails at the same record with the same
// error, across the blocks it reads and over damaged length bytes.
class FindPrefixTest : public RecordFileTest {
protected:
    static constexpr int kCount = 1000;
    static constexpr ShortField kField = TLocalitaRec::LocField;

    FindPrefixTest() {
        std::string bytes;
        for (int i = 0; i < kCount; ++i) {
            std::array<std::uint8_t, TLocalitaRec::Size> record{};
            TLocalitaRec rec;
            rec.Loc = "R" + std::to_string(i / 100) + "/" + std::to_string(i);
            rec.Pv = "RM";
            rec.encode(record);
            bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
        }
        // Damage: lengths beyond the capacity and a zero length.
        bytes[500 * TLocalitaRec::Size] = char(200);
        bytes[501 * TLocalitaRec::Size] = char(0);
        bytes[502 * TLocalitaRec::Size] = char(40);
        path = (dir.path() / "localita.loc").string();
        writeBytes(path, bytes);
    }

    // Seeks to each record in turn and reads it, as a search without the scan
    // would; gives what it found and where it left the read position.
    static std::pair<int, int> oneByOne(RecordFile& f, int from, int to, std::string_view text) {
        for (int r = from; r < to; ++r) {
            f.seek(r);
            if (beginsWith(viewField(f.read(), kField), text))
                return {r, f.position()};
        }
        return {-1, f.position()};
    }

    std::string path;
};

TEST_F(FindPrefixTest, FindsWhatReadingRecordByRecordFinds) {
    const std::pair<int, int> ranges[] = {{0, kCount},   {0, 0},        {10, 5},  {345, 346},
                                          {400, kCount}, {999, kCount}, {0, 408}, {406, 815}};
    const char* texts[] = {"R", "R3",      "R3/", "R3/34",  "R3/345", "R9/999", "R10",
                           "X", "R3/3456", "",    "R5/500", "R5/501", "R5/502", "R5/50"};
    RecordFile scanned, byRecord;
    ASSERT_TRUE(scanned.open(path, TLocalitaRec::Size));
    ASSERT_TRUE(byRecord.open(path, TLocalitaRec::Size));
    int matches = 0;
    for (auto [from, to] : ranges) {
        for (const char* text : texts) {
            // Both start from a position of their own that the scan must not
            // keep when it reads nothing.
            scanned.seek(7);
            byRecord.seek(7);
            auto expected = oneByOne(byRecord, from, to, text);
            EXPECT_EQ(scanned.findPrefix(from, to, kField, text), expected.first)
                << from << ".." << to << " " << text;
            EXPECT_EQ(scanned.position(), expected.second) << from << ".." << to << " " << text;
            matches += expected.first >= 0;
        }
    }
    EXPECT_GT(matches, 20); // the table finds, not only misses
}

TEST_F(FindPrefixTest, FailsWhereReadingRecordByRecordFails) {
    const struct {
        const char* name;
        int from, to;
        std::uintmax_t cutTo; // records left in the file once both are open; 0: none cut
    } cases[] = {
        {"beyond the end", 990, kCount + 5, 0},
        {"before the start", -1, 10, 0},
        {"a file cut short", 0, kCount, 700},
        {"a file cut to one record", 300, kCount, 1},
    };
    for (const auto& c : cases) {
        writeBytes(path + ".copy", readBytes(path));
        RecordFile scanned, byRecord;
        ASSERT_TRUE(scanned.open(path + ".copy", TLocalitaRec::Size));
        ASSERT_TRUE(byRecord.open(path + ".copy", TLocalitaRec::Size));
        if (c.cutTo)
            fs::resize_file(path + ".copy", c.cutTo * TLocalitaRec::Size);
        std::string expected, got;
        try {
            oneByOne(byRecord, c.from, c.to, "X");
        } catch (const IoError& e) {
            expected = e.what();
        }
        try {
            scanned.findPrefix(c.from, c.to, kField, "X");
        } catch (const IoError& e) {
            got = e.what();
        }
        EXPECT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(scanned.position(), byRecord.position()) << c.name;
    }
}

TEST_F(RecordFileTest, MissingFileMakesOpenFail) {
    EXPECT_FALSE(file.open((dir.path() / "absent").string(), 6));
    EXPECT_FALSE(file.isOpen());
}

// The table the screen text is made with holds, for every byte, the
// character that the UTF-8 conversion gives.
TEST(Cp1252, CodeUnitTableAgreesWithTheUtf8Conversion) {
    for (int b = 0; b < 256; ++b) {
        auto decoded = firstUtf8Char(cp1252ToUtf8(std::string(1, static_cast<char>(b))));
        ASSERT_TRUE(decoded) << b;
        EXPECT_EQ(decoded->code, Cp1252CodeUnits[static_cast<std::size_t>(b)]) << b;
    }
}

TEST(SignedValues, SixteenBitValuesReadAsSigned) {
    const std::pair<std::array<std::uint8_t, 2>, int> cases[] = {
        {{0x01, 0x00}, 1}, {{0xFF, 0x7F}, 32767}, {{0x00, 0x80}, -32768}, {{0xFF, 0xFF}, -1}};
    for (const auto& [bytes, value] : cases) {
        std::array<std::uint8_t, 6> record{'\x03', 'A', 'B', 'C', bytes[0], bytes[1]};
        EXPECT_EQ(TChiaveRec::decode(record).Num, value);
    }
}

TEST(Cp1252, BytesFrom0x80To0x9FRoundTrip) {
    for (int b = 0x80; b <= 0x9F; ++b) {
        std::string byte(1, static_cast<char>(b));
        auto back = utf8ToCp1252(cp1252ToUtf8(byte));
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, byte) << b;
    }
    EXPECT_EQ(cp1252ToUtf8("\x80\x8A\x9E"), "€Šž");
    EXPECT_FALSE(utf8ToCp1252("Č"));
}

// The C library's own table decodes the bytes 0x80 to 0x9F as ours does;
// it leaves five of them undefined, which ours maps to the C1 controls.
TEST(Cp1252, BytesFrom0x80To0x9FDecodeAsTheCLibraryDoes) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's value for failure
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::vector<int> undefined;
    for (int b = 0x80; b <= 0x9F; ++b) {
        char in = static_cast<char>(b);
        char out[8];
        char* inPtr = &in;
        char* outPtr = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            undefined.push_back(b);
            continue;
        }
        EXPECT_EQ(cp1252ToUtf8(std::string(1, in)), std::string(out, outPtr)) << b;
    }
    iconv_close(cd);
    EXPECT_EQ(undefined, (std::vector<int>{0x81, 0x8D, 0x8F, 0x90, 0x9D}));
}

// A length byte beyond the capacity reads the field's own bytes up to the
// first NUL: never the next field, never the zeros that pad the text.
TEST(ShortStrings, LengthByteAboveCapacityReadsTheFieldsOwnText) {
    const struct {
        std::string pv, nome;
        std::size_t at; // the length byte set
        int length;     // to this
        std::string expectedPv, expectedNome;
    } cases[] = {
        {"RM", "Roma", 0, 200, "RM", "Roma"},
        {"R", "Roma", 0, 3, "R", "Roma"},
        {"RM", "Roma", 3, 21, "RM", "Roma"},
        {"RM", std::string(20, 'N'), 3, 255, "RM", std::string(20, 'N')},
        // Within the capacity the length byte is taken as it is.
        {"RM", "Roma", 3, 2, "RM", "Ro"},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, TProvinciaRec::Size> record{};
        TProvinciaRec{c.pv, c.nome}.encode(record);
        record[c.at] = static_cast<std::uint8_t>(c.length);
        auto decoded = TProvinciaRec::decode(record);
        EXPECT_EQ(decoded.Pv, c.expectedPv) << c.pv << " " << c.length;
        EXPECT_EQ(decoded.Nome, c.expectedNome) << c.nome << " " << c.length;
    }
}

// Only well-formed UTF-8 converts: an overlong form would smuggle in a
// character (a NUL, a letter) that the text does not show.
TEST(Cp1252, MalformedUtf8ConvertsToNothing) {
    const char* malformed[] = {
        "\xC0\x80",         // NUL, overlong
        "\xC1\x8F",         // "O", overlong
        "\xE0\x80\x80",     // NUL in three bytes
        "\xE0\x9F\xBF",     // U+07FF in three bytes
        "\xF0\x80\x80\xC1", // four-byte lead, overlong and cut
        "\xF0\x8F\xBF\xBF", // U+FFFF in four bytes
        "\xED\xA0\x80",     // surrogate U+D800
        "\xED\xBF\xBF",     // surrogate U+DFFF
        "\xF4\x90\x80\x80", // U+110000
        "\xF8\x88\x80\x80\x80",
        "\x80",     // continuation byte alone
        "\xC3",     // cut short
        "\xE2\x82", // cut short
        "\xC3(",    // continuation missing
    };
    for (const char* text : malformed) {
        EXPECT_FALSE(utf8ToCp1252(text)) << ::testing::PrintToString(std::string(text));
        EXPECT_FALSE(firstUtf8Char(text)) << ::testing::PrintToString(std::string(text));
    }
    // The shortest forms at each length boundary are well formed.
    EXPECT_EQ(firstUtf8Char("\xC2\x80")->code, 0x80u);
    EXPECT_EQ(firstUtf8Char("\xE0\xA0\x80")->code, 0x800u);
    EXPECT_EQ(firstUtf8Char("\xED\x9F\xBF")->code, 0xD7FFu);
    EXPECT_EQ(firstUtf8Char("\xF0\x90\x80\x80")->length, 4u);
    EXPECT_EQ(firstUtf8Char("\xF4\x8F\xBF\xBF")->code, 0x10FFFFu);
    EXPECT_EQ(utf8ToCp1252("\xC3\x88\xE2\x82\xAC"), std::optional<std::string>("\xC8\x80"));
}

} // namespace
} // namespace lumetra::data::test
