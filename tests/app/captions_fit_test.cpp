// The main window's captions fit their places at 96, 120 and 144 pixels per
// inch in the default font: the last dot of the "C.A.P." heading stands clear
// of the heading's bevel, and "Note:" stands clear of the note.
#include "support/drive.h"
#include "support/program_dir.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
        const ScreenAt screen(GetParam());
        const QString heading = config_.filePath("heading.png");
        const QString panel = config_.filePath("panel.png");
        drive(dir_.path(),
              "type roma\nkey Return\nsnapshot Panel5 " + heading + "\nsnapshot Panel1 " + panel,
              screen.environment());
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

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, CaptionsFit, ::testing::Values(96, 120, 144, 192));

// The columns and rows of a snapshot that hold a pixel differing from its
// top-left corner's (the control's background): the extent of what it draws.
QRect drawnExtent(const QImage& picture) {
    const QColor background = picture.pixelColor(0, 0);
    QRect extent;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != background)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

class PicturesScale : public ::testing::TestWithParam<int> {};

// The windows' pictures fill their places at every resolution: the main
// window's envelope, the Info box's and the street window's.
TEST_P(PicturesScale, AsTheirControls) {
    const int ppi = GetParam();
    const ProgramDir dir{sampleLocalities(), sampleProvinces()};
    const ScreenAt screen(ppi);
    QTemporaryDir pictures;
    struct Case {
        const char* open;
        const char* control;
        int designWidth; // of the picture, at 96 pixels per inch
    };
    for (const Case& c :
         {Case{"", "Image3", 55}, Case{"menu InformazionesuLumetra1\n", "Image1", 32},
          Case{"menu Stradari1\n", "Image1", 55}}) {
        SCOPED_TRACE(std::string(c.open) + c.control);
        const QString file = pictures.filePath("picture.png");
        QFile::remove(file);
        drive(dir.path(), QString(c.open) + "snapshot " + c.control + " " + file,
              screen.environment());
        const QImage picture(file);
        ASSERT_FALSE(picture.isNull());
        // The picture's edge may be drawn in its background colour.
        EXPECT_GE(drawnExtent(picture).width(), c.designWidth * ppi / 96 - 4);
    }
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, PicturesScale, ::testing::Values(96, 120, 144));

// Whether picture holds art somewhere, pixel for pixel where the art is
// opaque.
bool holds(const QImage& picture, const QImage& art) {
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    for (int dy = 0; dy <= shown.height() - art.height(); ++dy)
        for (int dx = 0; dx <= shown.width() - art.width(); ++dx) {
            bool same = true;
            for (int y = 0; same && y < art.height(); ++y)
                for (int x = 0; same && x < art.width(); ++x) {
                    const QColor a = art.pixelColor(x, y);
                    same = a.alpha() < 255 || shown.pixelColor(x + dx, y + dy) == a;
                }
            if (same)
                return true;
        }
    return false;
}

// Under Qt's own scaling to 200 %, where the resolution stays at 96 pixels
// per inch, each picture is drawn from its art at twice the design size, not
// from the small art enlarged, in the room the layout gives it.
TEST(PicturesAtTwiceTheDevicePixels, AreTheArtOfTwiceTheSize) {
    const ProgramDir dir{sampleLocalities(), sampleProvinces()};
    QTemporaryDir pictures;
    struct Case {
        const char* open;
        const char* control;
        const char* art;
        QSize room; // in device pixels: the control's design size, twice
    };
    for (const Case& c :
         {Case{"", "Image3", "envelope", {110, 104}}, Case{"", "Image4", "postmark", {254, 114}},
          Case{"menu InformazionesuLumetra1\n", "Image1", "lumetra", {66, 66}},
          Case{"menu Stradari1\n", "Image1", "envelope", {110, 104}}}) {
        SCOPED_TRACE(std::string(c.open) + c.control);
        const QString file = pictures.filePath("picture.png");
        QFile::remove(file);
        drive(dir.path(), QString(c.open) + "snapshot " + c.control + " " + file,
              {"QT_SCALE_FACTOR=2"});
        const QImage picture(file);
        const QImage art(QString(LUMETRA_ART_DIR "/%1@2x.png").arg(c.art));
        ASSERT_FALSE(picture.isNull());
        ASSERT_FALSE(art.isNull());
        EXPECT_EQ(picture.size(), c.room);
        EXPECT_TRUE(holds(picture, art));
    }
}

// A control as the driver's layout gives it: where it draws within its parent.
struct Drawn {
    QString name;
    QString parent;
    QRect rect;
    bool cut;
};

std::vector<Drawn> drawnControls(const QJsonArray& layout) {
    std::vector<Drawn> controls;
    for (const auto& entry : layout) {
        const QJsonObject c = entry.toObject();
        controls.push_back(
            {c["name"].toString(), c["parent"].toString(),
             QRect(c["left"].toInt(), c["top"].toInt(), c["width"].toInt(), c["height"].toInt()),
             c["cut"].toBool()});
    }
    return controls;
}

// The pairs that overlap by design: a result grid runs under its scroll bar.
bool overlapsByDesign(const QString& a, const QString& b) {
    const QSet<QString> pair{a, b};
    return pair == QSet<QString>{"StringGrid1", "ScrollBar1"} ||
           pair == QSet<QString>{"StringGrid2", "ScrollBar2"};
}

class NothingOverlaps : public ::testing::TestWithParam<int> {};

// In both windows and both sheets, with every row of the sheets shown and the
// notes line on, nothing is cut (a caption by its label, a control by its
// parent) and no two visible controls of the same parent overlap; at 100
// pixels per inch the rounding of the sheets' fields differs from row to row.
TEST_P(NothingOverlaps, InTheWindowsAndTheSheets) {
    Rows localities = sampleLocalities();
    localities.push_back(
        {"ALFA", "RM", "UFFICIO POSTALE DI ALFA", "10001", "ALPHA", "NOTA DI ALFA", ""});
    Rows streets;
    for (const char* name : {"VIA ALFA", "VIA BETA", "VIA GAMMA", "VIA DELTA", "VIA EPSILON",
                             "VIA ZETA", "VIA ETA", "VIA TETA"})
        streets.push_back({name, "VIA", "MI", "20121", "MILANO CENTRO", "DA 1 A 99"});
    const ProgramDir dir(localities, sampleProvinces(), {{"milano", streets}});
    const ScreenAt screen(GetParam());
    const QString openMilano = "menu Stradari1\ncity 12\n";
    const std::pair<const char*, QString> scripts[] = {
        {"CapF", "type ALFA\nkey Return\nstate"},
        {"Dettagli", "type ALFA\nkey Return\nkey Return\nstate"},
        {"Zone", openMilano + "type VIA ALFA\nkey Return\nstate"},
        {"DettagliZone", openMilano + "type VIA ALFA\nkey Return\nkey Return\nstate"},
    };
    for (const auto& [window, script] : scripts) {
        SCOPED_TRACE(window);
        const QJsonObject state = drive(dir.path(), script, screen.environment()).state();
        const std::vector<Drawn> controls = drawnControls(state["layout"][window].toArray());
        ASSERT_GT(controls.size(), 5u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Drawn& a = controls[i];
            EXPECT_FALSE(a.cut) << a.name.toStdString() << " is cut";
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Drawn& b = controls[j];
                if (a.parent != b.parent || overlapsByDesign(a.name, b.name))
                    continue;
                EXPECT_FALSE(a.rect.intersects(b.rect))
                    << a.name.toStdString() << " overlaps " << b.name.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, NothingOverlaps, ::testing::Values(96, 100, 120, 144, 192));

} // namespace
} // namespace lumetra::test
