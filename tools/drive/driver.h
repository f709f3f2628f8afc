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
    // One action of the script: its verb, the text after it and that text's
    // words.
    struct Action {
        QString line;
        QString verb;
        QString rest;
        QStringList args;
    };
    // A verb of the scripts: the words it takes after it (maxArgs -1: any
    // number) and what it does.
    struct Verb {
        const char* name;
        int minArgs;
        int maxArgs;
        void (Driver::*run)(const Action& action);
    };
    static const Verb kVerbs[];

    void readInput();
    void runNext();
    void finish();
    void activateTopWindow();
    void flushPaints();
    bool buttonHeldDown() const;
    void run(const QString& line);
    // Prints the error of an action that could not be done.
    void fail(const Action& action, const QString& why);
    void print(const QJsonObject& object);

    void printState(const Action& action);
    void printAccessible(const Action& action);
    void typeText(const Action& action);
    void pressKey(const Action& action);
    void chooseMenuItem(const Action& action);
    void scroll(const Action& action);
    void turnWheel(const Action& action);
    void clickControl(const Action& action);
    // A click or double click on a row of a grid, or a click on an entry of
    // a suggestion list.
    void clickRow(const Action& action);
    void openContextMenu(const Action& action);
    void tickTimer(const Action& action);
    void waitTime(const Action& action);
    void snapshot(const Action& action);
    void answerNextPrint(const Action& action);
    void chooseCity(const Action& action);
    void hover(const Action& action);
    void closeTopWindow(const Action& action);
    // Moves a window, as its user drags it by its title bar.
    void moveWindow(const Action& action);
    void switchApplication(const Action& action);
    QWidget* topWindow() const;
    // The focused control, within the modal window while one is open; the
    // open pop-up's while there is one.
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
