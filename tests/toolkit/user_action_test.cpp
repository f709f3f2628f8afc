// The boundary of the windows' handlers: an error ends the handler that
// raised it and is reported there, never unwinding through Qt's code; one
// user action shows one box at most, a modal window's loop has actions of
// its own.
#include "common/io_error.h"
#include "support/case_name.h"
#include "support/message_recorder.h"
#include "support/qt_print.h"
#include "toolkit/messages.h"
#include "toolkit/user_action.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace lumetra {
namespace {

[[noreturn]] void failOn(const char* file) {
    throw IoError(file, "record 9 oltre la fine del file");
}

QString report(const char* file) {
    return QStringLiteral("Errore di I/O su %1: record 9 oltre la fine del file\r%2")
        .arg(file, IoErrorRemedy);
}

void showMissing() {
    showMessage("Lumetra", "manca", MessageIcon::Stop);
}

struct ActionCase {
    const char* name;
    // Does what the user does; `done` records how far the handlers got.
    std::function<void(QStringList& done)> act;
    QStringList boxes; // the texts of the boxes shown, in order
    QStringList done;
    friend void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }
};

const ActionCase kActions[] = {
    {"AFailingHandler",
     [](QStringList& done) {
         QLineEdit box;
         QObject::connect(&box, &QLineEdit::textChanged, guarded([&] {
             done << "filled";
             failOn("localita.loc");
         }));
         box.setText("A"); // Qt's code calls the handler, and returns
         done << "back";
     },
     {report("localita.loc")},
     {"filled", "back"}},
    // A handler whose code sets off another one (clearing a search box) goes
    // on after that one failed; the failure is the action's one box.
    {"AHandlerFailingAfterOneItSetOffFailed",
     [](QStringList& done) {
         QLineEdit box("X");
         QObject::connect(&box, &QLineEdit::textChanged, guarded([] { failOn("locacap.cod"); }));
         guarded([&] {
             box.clear();
             done << "went on";
             failOn("locacap.lox");
         })();
     },
     {report("locacap.cod")},
     {"went on"}},
    {"AMissingFileThenAnError",
     [](QStringList&) {
         guarded([] {
             showMissing();
             failOn("zone/roma.loc");
         })();
     },
     {"manca"},
     {}},
    {"TwoActions",
     [](QStringList&) {
         auto fail = guarded([] { failOn("localita.loc"); });
         fail();
         fail();
     },
     {report("localita.loc"), report("localita.loc")},
     {}},
    // One keystroke is one action, however many handlers it sets off.
    {"AKeystrokeWhoseTwoHandlersFail",
     [](QStringList& done) {
         QLineEdit box;
         for (const char* file : {"localita.loc", "localita.lox"})
             QObject::connect(&box, &QLineEdit::textChanged, guarded([file, &done] {
                 done << file;
                 failOn(file);
             }));
         QTest::keyClick(&box, Qt::Key_A);
     },
     {report("localita.loc")},
     {"localita.loc", "localita.lox"}},
    // A modal window opened by an action runs actions of its own.
    {"AModalWindowsOwnAction",
     [](QStringList&) {
         guarded([] {
             showMissing();
             QEventLoop modal;
             QTimer::singleShot(0, &modal, guarded([] { failOn("zone/roma.lox"); }));
             QTimer::singleShot(0, &modal, &QEventLoop::quit);
             modal.exec();
             failOn("zone/roma.civ");
         })();
     },
     {"manca", report("zone/roma.lox")},
     {}},
    // The program's start is no action: each of its boxes is shown.
    {"OutsideAnyAction",
     [](QStringList&) {
         showMissing();
         reportErrors([] { failOn("localita.lox"); });
     },
     {"manca", report("localita.lox")},
     {}},
};

class UserActions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(UserActions, ShowOneBoxEachAtMost) {
    const ActionCase& c = GetParam();
    MessageRecorder recorder;
    QStringList done;
    c.act(done);
    QStringList boxes;
    for (const auto& message : recorder.messages)
        boxes << message.text;
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(done, c.done);
}

INSTANTIATE_TEST_SUITE_P(HandlerBoundary, UserActions, ::testing::ValuesIn(kActions),
                         test::CaseName());

// A control's hook takes its arguments, by reference too.
TEST(HandlerBoundaryTest, AHookTakesItsArguments) {
    MessageRecorder recorder;
    std::function<void(int, int&)> scroll = guarded([](int code, int& pos) {
        pos = code * 10;
        if (code == 2)
            failOn("localita.lox");
    });
    int pos = 0;
    scroll(1, pos);
    EXPECT_EQ(pos, 10);
    scroll(2, pos);
    EXPECT_EQ(pos, 20);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.front().text, report("localita.lox"));
}

} // namespace
} // namespace lumetra
