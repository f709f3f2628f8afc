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

// Above 96 pixels per inch a picture is drawn from its copy at twice the
// design size, brought down to the scaled size.
TEST(StartUp, PicturesFollowTheScreensResolution) {
    struct Case {
        int ppi;
        QSize size;
    };
    for (const Case& c : {Case{96, {55, 52}}, Case{120, {68, 65}}, Case{192, {110, 104}}}) {
        const QPixmap picture = FormBuilder(c.ppi).picture("envelope", 55, 52);
        EXPECT_EQ(picture.size(), c.size) << c.ppi;
        // The envelope's navy outline crosses the picture's middle row.
        const QImage image = picture.toImage();
        bool navy = false;
        for (int x = 0; x < image.width(); ++x)
            navy = navy || image.pixelColor(x, image.height() / 2) == QColor(0, 0, 128);
        EXPECT_TRUE(navy) << c.ppi;
    }
}

} // namespace
} // namespace lumetra::test
