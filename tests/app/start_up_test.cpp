// What the main window loads to show itself: its pictures drawn by the build
// and read as PNG, and none of Qt's image-format plugins or SVG support.
#include "app/main_window.h"
#include "app/run_state.h"
#include "search_ui/form_builder.h"
#include "support/program_dir.h"

#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace lumetra::test {
namespace {

// The shared objects this process has mapped, one path per line.
QString mappedFiles() {
    QFile maps("/proc/self/maps");
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return QString::fromLocal8Bit(maps.readAll());
}

TEST(StartUp, TheMainWindowShowsItsPicturesWithoutImagePlugins) {
    ProgramDir dir{sampleLocalities(), sampleProvinces()};
    RunState run(QString::fromStdString(dir.path().string()));
    MainWindow window(run);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.findChild<QLabel*>("Image3")->pixmap().size(), QSize(55, 52));
    EXPECT_FALSE(window.findChild<QLabel*>("Image4")->pixmap().isNull());
    EXPECT_FALSE(window.windowIcon().isNull());
    const QString mapped = mappedFiles();
    EXPECT_FALSE(mapped.contains("/imageformats/")) << qPrintable(mapped);
    EXPECT_FALSE(mapped.contains("libQt6Svg")) << qPrintable(mapped);
}

// Where the screen has more device pixels than the design, by its resolution
// or by Qt's own scaling (whose resolution stays at 96 while the ratio of
// device pixels grows), a picture is drawn from its copy at twice the design
// size, brought down to the screen's device pixels; it takes up the room the
// layout gives it.
TEST(StartUp, PicturesFollowTheScreensResolutionAndRatio) {
    struct Case {
        int ppi;
        qreal ratio;
        QSize devicePixels;
        QSize room;
    };
    for (const Case& c : {Case{96, 1, {55, 52}, {55, 52}}, Case{120, 1, {68, 65}, {68, 65}},
                          Case{192, 1, {110, 104}, {110, 104}}, Case{96, 2, {110, 104}, {55, 52}},
                          Case{96, 1.5, {83, 78}, {55, 52}}, Case{120, 2, {136, 130}, {68, 65}}}) {
        SCOPED_TRACE(std::to_string(c.ppi) + " ppi, ratio " + std::to_string(c.ratio));
        const QPixmap picture = FormBuilder(c.ppi).picture("envelope", 55, 52, c.ratio);
        EXPECT_EQ(picture.size(), c.devicePixels);
        EXPECT_EQ(picture.devicePixelRatio(), c.ratio);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), c.room);
        // The envelope's navy outline crosses the picture's middle row.
        const QImage image = picture.toImage();
        bool navy = false;
        for (int x = 0; x < image.width(); ++x)
            navy = navy || image.pixelColor(x, image.height() / 2) == QColor(0, 0, 128);
        EXPECT_TRUE(navy);
    }
    // At twice the device pixels of the design, the picture is that art.
    QImage twice(":/art/envelope@2x.png");
    ASSERT_FALSE(twice.isNull());
    EXPECT_EQ(
        FormBuilder(96).picture("envelope", 55, 52, 2).toImage().convertToFormat(twice.format()),
        twice);
}

} // namespace
} // namespace lumetra::test
