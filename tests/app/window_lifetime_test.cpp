// The program runs until its main window closes: message boxes, really shown
// and closed over the street window, a detail sheet and the Info box, leave it
// running, also while the main window is hidden.
#include "app/main_window.h"
#include "app/run_state.h"
#include "support/program_dir.h"
#include "support/qt_print.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace lumetra::test {
namespace {

// Runs steps one by one from the event loop, each while the windows the
// previous ones opened are shown modally, then ends the loop with `done`.
class Steps {
public:
    static constexpr int done = 42;

    void add(std::function<void()> step) { steps_.push_back(std::move(step)); }

    // Runs the event loop through the steps; what exec() returned.
    int run() {
        scheduleNext();
        return QApplication::exec();
    }

private:
    void scheduleNext() {
        QTimer::singleShot(20, &context_, [this] {
            if (steps_.empty()) {
                QCoreApplication::exit(done);
                return;
            }
            const std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            // A step that opens a modal window returns only when it closes:
            // the next step runs inside its loop.
            scheduleNext();
            step();
        });
    }

    std::deque<std::function<void()>> steps_;
    QObject context_; // no step runs once the steps are gone
};

// A printer that fails when the job begins.
class FailingPrinter : public Printer {
public:
    PrinterPage page() const override { return {PageOrientation::Portrait, 2400, 3400, 300}; }
    void print(const QString&, const DrawOps&) override {
        throw PrintError("Errore di stampa: stampante non pronta");
    }
};

QWidget* modal() {
    return QApplication::activeModalWidget();
}

template <class T> T* child(const char* name) {
    return modal() ? modal()->findChild<T*>(name) : nullptr;
}

// Closes the message box on top with its OK button; the name of the window
// it stood over, or "none" when no box was shown.
QString closeMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(modal());
    if (!box || !box->isVisible())
        return "none";
    const QString owner = box->parentWidget() ? box->parentWidget()->objectName() : "no owner";
    box->button(QMessageBox::Ok)->click();
    return owner;
}

TEST(WindowLifetime, ClosingAMessageBoxNeverEndsTheProgram) {
    ProgramDir dir{sampleLocalities(), sampleProvinces(), {{"milano", numberedStreets(12)}}};
    RunState run(QString::fromStdString(dir.path().string()));
    MainWindow window(run);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const PrintDialogHandler previousPrint =
        setPrintDialogHandler([] { return std::make_unique<FailingPrinter>(); });

    auto chooseCity = [](const char* name) {
        auto* cities = child<QComboBox>("ComboBox1");
        ASSERT_NE(cities, nullptr);
        const int index = cities->findText(name, Qt::MatchStartsWith);
        cities->setCurrentIndex(index);
        emit cities->activated(index);
    };
    QStringList boxesClosed;
    QStringList onTopAfterwards;
    auto closeBox = [&] { boxesClosed << closeMessageBox(); };
    // What is on top once the box has closed and the loop has run.
    auto noteTopWindow = [&] { onTopAfterwards << (modal() ? modal()->objectName() : "none"); };
    auto click = [](const char* button) {
        auto* b = child<QAbstractButton>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    };
    Steps steps;
    // The street window, with the main window hidden: a city without files.
    steps.add([&] { window.findChild<QAction*>("Stradari1")->trigger(); });
    steps.add([&] { chooseCity("ROMA"); });
    steps.add(closeBox);
    steps.add(noteTopWindow);
    // A sheet from the street window: its print fails.
    steps.add([&] { chooseCity("MILANO"); });
    steps.add([&] {
        QWidget* grid = child<QWidget>("StringGrid2");
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    steps.add([&] { click("Stampa"); });
    steps.add(closeBox);
    steps.add(noteTopWindow);
    steps.add([&] { click("OKButton"); });
    steps.add([&] { click("BitBtn1"); });
    // The Info box over the main window.
    steps.add([&] { window.findChild<QAction*>("InformazionesuLumetra1")->trigger(); });
    steps.add([&] { reportError("Errore di prova"); });
    steps.add(closeBox);
    steps.add(noteTopWindow);
    steps.add([&] { click("BitBtn1"); });
    const int ended = steps.run();
    setPrintDialogHandler(previousPrint);

    EXPECT_EQ(ended, Steps::done);
    EXPECT_EQ(boxesClosed, (QStringList{"Zone", "DettagliZone", "AboutBox"}));
    EXPECT_EQ(onTopAfterwards, (QStringList{"Zone", "DettagliZone", "AboutBox"}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.terminated());
}

TEST(WindowLifetime, ClosingTheMainWindowEndsTheProgram) {
    ProgramDir dir{sampleLocalities(), sampleProvinces()};
    RunState run(QString::fromStdString(dir.path().string()));
    MainWindow window(run);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Steps steps;
    steps.add([&] { window.close(); });
    EXPECT_EQ(steps.run(), 0);
    EXPECT_TRUE(window.terminated());
}

} // namespace
} // namespace lumetra::test
