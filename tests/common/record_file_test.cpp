// The record-file layer the program and the builder share: bounds, counts,
// signed values, Windows-1252 text and damaged short strings.
#include "common/cp1252.h"
#include "common/io_error.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/short_string.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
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

TEST_F(RecordFileTest, MissingFileMakesOpenFail) {
    EXPECT_FALSE(file.open((dir.path() / "absent").string(), 6));
    EXPECT_FALSE(file.isOpen());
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
