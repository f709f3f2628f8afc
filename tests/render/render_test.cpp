// lumetra-render draws an SVG into a PNG of the size asked for, keeping the
// picture's proportions, and writes nothing when it cannot.
#include "support/case_name.h"
#include "support/fixtures.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace lumetra::test {
namespace {

namespace fs = std::filesystem;
using data::test::readBytes;
using data::test::TempDir;
using data::test::writeBytes;

// 20 by 10: a red left half, a blue right half.
constexpr const char* Halves = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"
 viewBox="0 0 20 10"><rect width="10" height="10" fill="#ff0000"/>
 <rect x="10" width="10" height="10" fill="#0000ff"/></svg>)";

// Colours as QImage::pixel reports them, alpha in the top byte: Red and Blue fully opaque, Clear
// fully transparent, which is what the bands outside a letterboxed picture must read as.
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Clear = 0x00000000;

// Runs the tool and returns its exit code, or -1 when it crashes or has not finished within 60
// seconds, so a hang fails every status check. Its output goes to the test log through
// ForwardedChannels.
int render(const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(RENDER_TOOL, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return -1;
    return tool.exitCode();
}

QString text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

struct Pixel {
    int x, y;
    QRgb colour;
};

// The size arguments go before the input and output paths on the command line.
struct DrawCase {
    const char* name;
    QStringList size; // the size arguments
    QSize expected;
    std::vector<Pixel> pixels;
    friend void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
};

class Draws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(Draws, AtTheSizeAskedForKeepingProportions) {
    const DrawCase& c = GetParam();
    TempDir dir;
    writeBytes(dir.path() / "in.svg", Halves);
    const fs::path png = dir.path() / "out.png";

    // An exit code other than 0 stops the case before it reads a PNG that may not have been
    // written.
    ASSERT_EQ(render(c.size + QStringList{text(dir.path() / "in.svg"), text(png)}), 0);

    QImage image(text(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.expected);
    for (const Pixel& p : c.pixels)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

// In the Square case, 20 by 10 scaled to fit 16 by 16 is 16 by 8, centred vertically: rows 0 to 3
// and 12 to 15 are clear. At y 8, x 2 falls in the red half (below 8) and x 13 in the blue.
INSTANTIATE_TEST_SUITE_P(
    Cases, Draws,
    ::testing::Values(
        DrawCase{"OwnSize", {"--scale", "1"}, {20, 10}, {{2, 5, Red}, {17, 5, Blue}}},
        DrawCase{"Double", {"--scale", "2"}, {40, 20}, {{5, 10, Red}, {35, 10, Blue}}},
        DrawCase{"OneAndAHalf", {"--scale", "1.5"}, {30, 15}, {{3, 7, Red}, {26, 7, Blue}}},
        DrawCase{"Pixels", {"--size", "40x20"}, {40, 20}, {{0, 0, Red}, {39, 19, Blue}}},
        // A square for a picture twice as wide as high: centred, bands above
        // and below left clear.
        DrawCase{"Square",
                 {"--size", "16x16"},
                 {16, 16},
                 {{8, 1, Clear}, {2, 8, Red}, {13, 8, Blue}, {8, 14, Clear}}}),
    CaseName());

// The text of a picture is drawn too: the tool has fonts.
TEST(Render, DrawsText) {
    TempDir dir;
    writeBytes(dir.path() / "in.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
               <text x="2" y="16" font-size="16" fill="#000000">Wj</text></svg>)");
    const fs::path png = dir.path() / "out.png";
    ASSERT_EQ(render({"--scale", "1", text(dir.path() / "in.svg"), text(png)}), 0);

    QImage image(text(png));
    ASSERT_EQ(image.size(), QSize(40, 20));
    // Counts the fully opaque pixels. More than ten can only come from glyphs being drawn, since
    // the picture has nothing but the text.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    EXPECT_GT(inked, 10);
}

// The expected status is 1 when the input cannot be drawn and 2 when the size arguments are
// refused, as the cases below use them.
struct RefusalCase {
    const char* name;
    const char* svg; // nullptr: no input file
    QStringList size;
    int status;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Refuses : public ::testing::TestWithParam<RefusalCase> {};

// A refused drawing leaves the PNG as it was.
TEST_P(Refuses, LeavingThePngAsItWas) {
    const RefusalCase& c = GetParam();
    TempDir dir;
    if (c.svg != nullptr)
        writeBytes(dir.path() / "in.svg", c.svg);
    const fs::path png = dir.path() / "out.png";
    // The PNG is given known content first, so a refusal that truncated or rewrote it would fail
    // the comparison below.
    writeBytes(png, "earlier");

    EXPECT_EQ(render(c.size + QStringList{text(dir.path() / "in.svg"), text(png)}), c.status);
    EXPECT_EQ(readBytes(png), "earlier");
}

// NoPixels scales 20 by 10 by 0.01 to 0.2 by 0.1, under one pixel each way, so the arguments are
// valid but nothing can be drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    ::testing::Values(RefusalCase{"NoFile", nullptr, {"--scale", "1"}, 1},
                      RefusalCase{"NotSvg", "not a picture", {"--scale", "1"}, 1},
                      RefusalCase{"NoPixels", Halves, {"--scale", "0.01"}, 1},
                      RefusalCase{"ZeroWidth", Halves, {"--size", "0x5"}, 2},
                      RefusalCase{"OneNumber", Halves, {"--size", "16"}, 2},
                      RefusalCase{"ZeroScale", Halves, {"--scale", "0"}, 2},
                      RefusalCase{"NegativeScale", Halves, {"--scale", "-1"}, 2},
                      RefusalCase{"BothSizes", Halves, {"--size", "8x8", "--scale", "1"}, 2},
                      RefusalCase{"NoSize", Halves, {}, 2}),
    CaseName());

} // namespace
} // namespace lumetra::test
