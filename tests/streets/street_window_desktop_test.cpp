// The street window on an X server with a window manager, as a user sees it:
// the main window, dragged elsewhere by its user, comes back from "Zone
// Postali" where it was left.
#include "support/desktop.h"
#include "support/drive.h"
#include "support/program_dir.h"

#include <QPoint>

#include <gtest/gtest.h>

namespace lumetra::test {
namespace {

TEST(StreetWindowOnADesktop, TheMainWindowComesBackWhereItsUserLeftIt) {
    if (const auto missing = Desktop::missingTools())
        GTEST_SKIP() << missing->toStdString();
    const ProgramDir dir{numberedLocalities(20), sampleProvinces()};
    const Desktop desktop;
    DriveSession session(dir.path(), desktop.environment());
    // The main window as the window manager has it, by its caption: its id
    // while it is shown, and where its client area lies on the screen.
    auto shownWindow = [&] {
        return desktop.output("xdotool", {"search", "--onlyvisible", "--name", "^Lumetra$"});
    };
    QString window;
    ASSERT_TRUE(eventually([&] {
        window = shownWindow();
        return !window.isEmpty() && !window.contains('\n');
    }));
    auto placeOnScreen = [&] {
        const QString geometry = desktop.output("xdotool", {"getwindowgeometry", window});
        return geometry.section("Position: ", 1).section(' ', 0, 0);
    };
    auto placeInState = [](const QJsonObject& state) {
        const QJsonObject frame = state["windows"].toObject()["CapF"].toObject();
        return QPoint(frame["left"].toInt(-1), frame["top"].toInt(-1));
    };
    const QPoint centred = placeInState(session.step(""));
    ASSERT_NE(centred, QPoint(-1, -1));

    // The user drags it by its title bar, through the window manager.
    desktop.output("xdotool", {"windowmove", "--sync", window, "100", "80"});
    const QString moved = placeOnScreen();
    QPoint movedInState;
    ASSERT_TRUE(eventually([&] {
        movedInState = placeInState(session.step(""));
        return movedInState != centred;
    }));

    session.step("menu Stradari1");
    ASSERT_TRUE(eventually([&] { return shownWindow().isEmpty(); }));
    session.step("close");
    ASSERT_TRUE(eventually([&] { return shownWindow() == window; }));
    const QJsonObject back = session.step("");
    EXPECT_EQ(placeOnScreen(), moved);
    EXPECT_EQ(placeInState(back), movedInState);
    EXPECT_EQ(session.finish().exitCode, 0);
}

} // namespace
} // namespace lumetra::test
