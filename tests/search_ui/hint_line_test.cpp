// A window's hint line: the hint of the control under the pointer while the
// pointer is over its window and the window is active; and a line whose
// window has gone while it held the application's hint event, which must
// never be reached again (AddressSanitizer tells a read of the dead line).
#include "search_ui/hint_line.h"
#include "support/qt_print.h"
#include "toolkit/application.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace lumetra {
namespace {

// A window with one control that has a hint, and its hint line.
struct HintedWindow {
    explicit HintedWindow(const QString& hint) {
        control = new QWidget(&window);
        control->setGeometry(0, 0, 40, 20);
        setHint(control, hint);
        line = new HintLine(&window, &window);
        line->setGeometry(0, 30, 80, 20);
        window.resize(100, 60);
    }
    void activate() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QWidget* control;
    HintLine* line;
};

class HintLineTest : public ::testing::Test {
protected:
    ~HintLineTest() override {
        app->hover(nullptr);
        app->setOnHint({});
    }
    Application* app = Application::instance();
};

TEST_F(HintLineTest, ShowsTheHintUnderThePointerWhileItsWindowHasIt) {
    HintedWindow main("Immetti la Località");
    main.activate();
    main.line->takeHintEvent();
    app->hover(main.control);
    EXPECT_TRUE(main.line->pointerInside());
    EXPECT_EQ(main.line->text(), "Immetti la Località");
    // Outside the window the line keeps what it showed.
    app->hover(nullptr);
    EXPECT_FALSE(main.line->pointerInside());
    EXPECT_EQ(main.line->text(), "Immetti la Località");
}

TEST_F(HintLineTest, ALineWhoseWindowHasGoneIsNeverReached) {
    HintedWindow main("Immetti la Località");
    main.activate();
    {
        auto box = std::make_unique<HintedWindow>("Torna a Lumetra");
        box->activate();
        box->line->takeHintEvent();
        app->hover(box->control);
        EXPECT_EQ(box->line->text(), "Torna a Lumetra");
        app->hover(nullptr);
    } // the box closes holding the hint event
    main.activate();
    app->hover(main.control);
    EXPECT_EQ(main.line->text(), "");
    // Taken back, the main window's line follows the pointer again.
    main.line->takeHintEvent();
    app->hover(nullptr);
    app->hover(main.control);
    EXPECT_EQ(main.line->text(), "Immetti la Località");
}

} // namespace
} // namespace lumetra
