// The credits as the Info box scrolls them, picture by picture, on screens
// where the text rises by a whole number of pixels on some ticks and by one
// more on others; the area's font measured in the test's own application.
#include "app/credits.h"
#include "support/drive.h"
#include "support/program_dir.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lumetra::test {
namespace {

// The credits area's font as the box sets it, and what it measures.
QFont areaFont(const CreditsFont& font) {
    QFont f("Sans Serif");
    f.setPixelSize(font.pixels);
    return f;
}

class AreaMetrics : public TextMetrics {
public:
    int width(const CreditsFont& font, const std::string& text) const override {
        return QFontMetrics(areaFont(font)).horizontalAdvance(QString::fromStdString(text));
    }
    int cellHeight(const CreditsFont& font) const override {
        return QFontMetrics(areaFont(font)).height();
    }
};

// Whether row y of the credits area holds a pixel other than its silver, in a
// snapshot of the panel around it: the area lies one pixel into the panel.
bool inked(const QImage& panel, int y) {
    for (int x = 1; x < panel.width() - 1; ++x)
        if (panel.pixelColor(x, y + 1) != QColor(192, 192, 192))
            return true;
    return false;
}

class CreditsPictures : public ::testing::TestWithParam<int> {
protected:
    ProgramDir dir{sampleLocalities(), sampleProvinces()};
};

// Every tick of both pages: no row of the area holds ink but the rows the
// tick's texts are written in, so whatever a text leaves below it as it rises
// is wiped.
TEST_P(CreditsPictures, HoldNothingButTheTextsOfTheirTick) {
    const int ppi = GetParam();
    constexpr int kTicks = 400;
    const ScreenAt screen(ppi);
    QTemporaryDir pictures;
    auto picture = [&](int tick) { return pictures.filePath(QString("%1.png").arg(tick)); };
    QString script = "menu InformazionesuLumetra1\nclick Panel4\ntick Timer2 200\n";
    for (int tick = 1; tick <= kTicks; ++tick)
        script += "tick Timer1\nsnapshot Panel2 " + picture(tick) + "\n";
    ASSERT_EQ(drive(dir.path(), script, screen.environment()).exitCode, 0);
    const AreaMetrics metrics;
    int stale = 0;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const QImage panel(picture(tick));
        ASSERT_FALSE(panel.isNull()) << "tick " << tick;
        const int height = panel.height() - 2;
        const int page = tick / 200;
        const CreditsFont font = pageFont(page, ppi);
        const int cell = metrics.cellHeight(font);
        std::vector<bool> written(std::size_t(height), false);
        for (const CreditsLine& line :
             creditsLines(page, tick % 200, panel.width() - 2, font, ppi, metrics)) {
            if (line.text == kBlankLine)
                continue;
            for (int y = std::max(line.y, 0); y < std::min(line.y + cell, height); ++y)
                written[std::size_t(y)] = true;
        }
        for (int y = 0; y < height; ++y)
            if (!written[std::size_t(y)] && inked(panel, y) && ++stale <= 5)
                ADD_FAILURE() << "tick " << tick << ": ink left in row " << y;
    }
    EXPECT_EQ(stale, 0) << "rows with ink left behind";
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, CreditsPictures, ::testing::Values(96, 120, 144, 168, 192));

} // namespace
} // namespace lumetra::test
