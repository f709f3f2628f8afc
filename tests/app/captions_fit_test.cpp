// The main window's captions fit their places at 96, 120 and 144 pixels per
// inch in the default font: the last dot of the "C.A.P." heading stands clear
// of the heading's bevel, and "Note:" stands clear of the note.
#include "support/drive.h"
#include "support/program_dir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace lumetra::test {
namespace {

// The columns of a picture, within rows [top, bottom), holding a pixel of ink.
std::vector<int> inkedColumns(const QImage& picture, int top, int bottom,
                              const std::function<bool(const QColor&)>& ink) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = top; y < std::min(bottom, picture.height()); ++y)
            if (ink(picture.pixelColor(x, y))) {
                columns.push_back(x);
                break;
            }
    return columns;
}

class CaptionsFit : public ::testing::TestWithParam<int> {
protected:
    // Pictures of the heading and of the panel with the notes line shown, on a
    // screen of the test's resolution.
    void SetUp() override {
        const QString screen = config_.filePath("screen.json");
        QFile json(screen);
        ASSERT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(QString(R"({"screens":[{"name":"s","x":0,"y":0,"width":1600,"height":1200,)"
                           R"("logicalDpi":%1,"logicalBaseDpi":96,"dpr":1}]})")
                       .arg(GetParam())
                       .toUtf8());
        json.close();
        const QString heading = config_.filePath("heading.png");
        const QString panel = config_.filePath("panel.png");
        drive(dir_.path(),
              "type roma\nkey Return\nsnapshot Panel5 " + heading + "\nsnapshot Panel1 " + panel,
              {"QT_ENABLE_HIGHDPI_SCALING=0", "QT_QPA_PLATFORM=offscreen:configfile=" + screen});
        heading_.load(heading);
        panel_.load(panel);
        ASSERT_FALSE(heading_.isNull());
        ASSERT_FALSE(panel_.isNull());
    }

    int scaled(int value) const { return value * GetParam() / 96; }

    ProgramDir dir_{sampleLocalities(), sampleProvinces()};
    QTemporaryDir config_;
    QImage heading_;
    QImage panel_;
};

TEST_P(CaptionsFit, TheLastDotOfTheCodeHeadingStandsInsideItsBevel) {
    const auto text = inkedColumns(heading_, 0, heading_.height(), [](const QColor& c) {
        return c.red() < 70 && c.green() < 70 && c.blue() < 70;
    });
    ASSERT_FALSE(text.empty());
    // The bevel is the last column; the one before it stays clear.
    EXPECT_LE(text.back(), heading_.width() - 3);
}

TEST_P(CaptionsFit, TheNotesCaptionStandsClearOfTheNote) {
    // The notes line lies above the column headings.
    const int top = 0;
    const int bottom = scaled(24);
    const auto caption = inkedColumns(panel_, top, bottom, [](const QColor& c) {
        return c.blue() > 150 && c.red() < 100 && c.green() < 100;
    });
    const auto note = inkedColumns(panel_, top, bottom, [](const QColor& c) {
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    });
    ASSERT_FALSE(caption.empty());
    ASSERT_FALSE(note.empty());
    EXPECT_GE(note.front() - caption.back() - 1, 2)
        << "caption ends at " << caption.back() << ", note begins at " << note.front();
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, CaptionsFit, ::testing::Values(96, 120, 144));

} // namespace
} // namespace lumetra::test
