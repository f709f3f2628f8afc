// The help viewer on a screen smaller than the size it asks for.
#include "toolkit/help_viewer.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Needs a screen whose available height is under 560 pixels; the viewer's frame, decorations
// included, must fit inside that area.
TEST(HelpViewerOnASmallScreen, OpensWithinTheScreensAvailableArea) {
    const QRect available = QApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(available.height(), 560) << "the test's screen is not small";
    lumetra::showHelpContents(QStringLiteral(LUMETRA_PROGRAM_DIR "/cap.hlp"));
    std::unique_ptr<QWidget> viewer;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Guida di Lumetra"))
            viewer.reset(w);
    ASSERT_NE(viewer, nullptr);
    // On failure, prints the frame's size and position.
    EXPECT_TRUE(available.contains(viewer->frameGeometry()))
        << viewer->frameGeometry().width() << "x" << viewer->frameGeometry().height() << " at "
        << viewer->frameGeometry().x() << "," << viewer->frameGeometry().y();
}

} // namespace
