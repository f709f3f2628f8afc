// Text between the data files and the screen: Windows-1252 bytes to QString
// through a table, and back.
#include "common/cp1252.h"
#include "support/qt_print.h"
#include "text/disk_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetra {
namespace {

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(DiskText, EveryByteShowsAsTheUtf8ConversionShowsIt) {
    const std::string bytes = everyByte();
    EXPECT_EQ(fromDisk(bytes), QString::fromStdString(cp1252ToUtf8(bytes)));
    EXPECT_EQ(fromDisk("CITT\xC0 \x80 \x8A\x9F"), QString::fromUtf8("CITTÀ € ŠŸ"));
    EXPECT_TRUE(fromDisk("").isEmpty());
}

TEST(DiskText, ScreenTextGoesBackToItsBytes) {
    EXPECT_EQ(toDisk(fromDisk(everyByte())), everyByte());
    // A character Windows-1252 has no byte for becomes a NUL, one per UTF-16
    // code unit.
    const struct {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"SANT'ANNA", "SANT'ANNA"},
        {"Č", std::string(1, '\0')},
        {"A\xF0\x9F\x98\x80"
         "B",
         std::string("A\0\0B", 4)},
        {"\xC2\x80", std::string(1, '\0')}, // U+0080: the byte 0x80 is the euro sign
        {"\xC2\x81", "\x81"},               // a byte Windows-1252 leaves undefined
    };
    for (const auto& c : cases)
        EXPECT_EQ(toDisk(QString::fromUtf8(c.utf8)), c.bytes) << c.utf8;
}

TEST(DiskText, CapitalsStayWithinWindows1252) {
    const struct {
        const char* text;
        const char* capitals;
    } cases[] = {
        {"la spezia   sp", "LA SPEZIA   SP"},
        {"città ÿ š œ ž", "CITTÀ Ÿ Š Œ Ž"}, // capitals Windows-1252 holds
        {"µ", "µ"},                         // its capital is Greek
        {"ß", "ß"},                         // no single capital
        {"ǆ ı", "ǆ I"},                     // ǆ has its capital outside the code page, ı has I
    };
    for (const auto& c : cases)
        EXPECT_EQ(capitalsOnDisk(QString::fromUtf8(c.text)), QString::fromUtf8(c.capitals))
            << c.text;
}

} // namespace
} // namespace lumetra
