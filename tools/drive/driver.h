#pragma once

#include "drive/print_answer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

namespace lumetra {

class MainWindow;
struct RunState;

// Drives the real windows from a script: one action per line on standard
// input, each run from the event loop, so that an action that opens a modal
// window leaves the next actions to run inside it. Prints the state as one
// JSON line when asked and every message box as it is shown.
class Driver : public QObject {
    Q_OBJECT
public:
    // Records message boxes from now on, so that those of the window's
    // creation are seen too.
    explicit Driver(RunState& run);
    // Starts taking actions for the main window.
    void attach(MainWindow& main);
    // The script has ended and the driver is closing the windows.
    bool scriptEnded() const { return scriptEnded_; }

private:
    void readInput();
    void runNext();
    void finish();
    void activateTopWindow();
    void flushPaints();
    bool buttonHeldDown() const;
    void run(const QString& line);
    void print(const QJsonObject& object);
    QWidget* topWindow() const;
    // The focused control, within the modal window while one is open.
    QWidget* keyTarget() const;
    // The control of that name and kind in the top window, else in any
    // other window shown.
    template <class T> T* find(const QString& name) const;

    MainWindow* main_ = nullptr;
    RunState& run_;
    QSocketNotifier input_;
    QByteArray pending_;
    std::deque<QString> actions_;
    bool inputClosed_ = false;
    bool running_ = false;
    bool scriptEnded_ = false;
    bool appActive_ = true;   // false between "app deactivate" and "app activate"
    PrintAnswer printAnswer_; // the next print dialog's; cancelled unless set
};

} // namespace lumetra
