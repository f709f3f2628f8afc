#include "drive/driver.h"

#include "app/main_window.h"
#include "drive/accessible_json.h"
#include "drive/state_json.h"
#include "search_ui/suggestion_list.h"
#include "toolkit/application.h"
#include "toolkit/help_viewer.h"
#include "toolkit/messages.h"
#include "toolkit/printing.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/timer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace lumetra {
namespace {

struct KeyName {
    const char* name;
    Qt::Key key;
};

constexpr KeyName kKeys[] = {
    {"Down", Qt::Key_Down},       {"Up", Qt::Key_Up},         {"PageDown", Qt::Key_PageDown},
    {"PageUp", Qt::Key_PageUp},   {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
    {"Left", Qt::Key_Left},       {"Right", Qt::Key_Right},   {"Return", Qt::Key_Return},
    {"Enter", Qt::Key_Enter},     {"Escape", Qt::Key_Escape}, {"Tab", Qt::Key_Tab},
    {"Backtab", Qt::Key_Backtab}, {"F1", Qt::Key_F1},         {"Backspace", Qt::Key_Backspace},
    {"Delete", Qt::Key_Delete},   {"Space", Qt::Key_Space},
};

// "Down+Shift" → the key and its modifiers; Qt::Key_unknown when unknown.
std::pair<Qt::Key, Qt::KeyboardModifiers> parseKey(const QString& spec) {
    QStringList parts = spec.split('+');
    Qt::KeyboardModifiers mods;
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i] == "Shift")
            mods |= Qt::ShiftModifier;
        else if (parts[i] == "Ctrl")
            mods |= Qt::ControlModifier;
        else if (parts[i] == "Alt")
            mods |= Qt::AltModifier;
        else
            return {Qt::Key_unknown, {}};
    }
    const QString& name = parts[0];
    for (const auto& k : kKeys)
        if (name == QLatin1String(k.name))
            return {k.key, mods};
    if (name.size() == 1 && name[0].isLetterOrNumber())
        return {Qt::Key(name[0].toUpper().unicode()), mods};
    return {Qt::Key_unknown, {}};
}

// The name of a message box's icon in the state lines. A switch without a
// default: a new kind of box that is given no name here does not build
// (-Wswitch).
const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return "stop";
    case MessageIcon::Information:
        return "information";
    }
    Q_UNREACHABLE();
}

// The middle of a row of a grid, a little in from its left edge.
QPoint rowPoint(const StringGrid& grid, int row) {
    const int h = grid.defaultRowHeight() + 1;
    return {4, row * h + h / 2};
}

} // namespace

Driver::Driver(RunState& run) : run_(run), input_(STDIN_FILENO, QSocketNotifier::Read) {
    input_.setEnabled(false);
    setMessageHandler([this](const QString& caption, const QString& text, MessageIcon icon) {
        print({{"message",
                QJsonObject{{"caption", caption}, {"icon", iconName(icon)}, {"text", text}}}});
    });
    setHelpHandler([this](const QString& path) { print({{"help", path}}); });
    setPrintDialogHandler([this] {
        return answerPrintDialog(std::exchange(printAnswer_, {}),
                                 [this](const QJsonObject& line) { print(line); });
    });
}

void Driver::attach(MainWindow& main) {
    main_ = &main;
    connect(&input_, &QSocketNotifier::activated, this, &Driver::readInput);
    input_.setEnabled(true);
}

void Driver::print(const QJsonObject& object) {
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Driver::readInput() {
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        input_.setEnabled(false);
        inputClosed_ = true;
    } else {
        pending_.append(buffer, n);
    }
    qsizetype newline;
    while ((newline = pending_.indexOf('\n')) >= 0) {
        actions_.push_back(QString::fromUtf8(pending_.left(newline)).trimmed());
        pending_.remove(0, newline + 1);
    }
    if (inputClosed_ && !pending_.trimmed().isEmpty()) {
        actions_.push_back(QString::fromUtf8(pending_).trimmed());
        pending_.clear();
    }
    if (!running_) {
        running_ = true;
        QTimer::singleShot(0, this, &Driver::runNext);
    }
}

// Runs the next action. The one after it is scheduled first, so that it runs
// inside any modal window this action opens.
void Driver::runNext() {
    // A modal window that was closed leaves its event loop only when control
    // returns to it: let it, so that what follows its closing runs first.
    int modal = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isModal())
            ++modal;
    if (QThread::currentThread()->loopLevel() > 1 + modal || buttonHeldDown()) {
        QTimer::singleShot(0, this, &Driver::runNext);
        return;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    activateTopWindow();
    if (actions_.empty()) {
        running_ = false;
        if (inputClosed_)
            finish();
        return;
    }
    QString line = actions_.front();
    actions_.pop_front();
    QTimer::singleShot(0, this, &Driver::runNext);
    // The windows' handlers report their own errors, as they do for a user.
    run(line);
}

// A button's access key shows the button pressed for a moment before it
// clicks it: the next action waits for that click.
bool Driver::buttonHeldDown() const {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isDown())
                return true;
    return false;
}

// What a window manager does when a window closes: the window left on top
// becomes the active one. The offscreen platform has no window manager.
void Driver::activateTopWindow() {
    if (!appActive_ || QApplication::activeWindow())
        return;
    QWidget* top = QApplication::activeModalWidget();
    if (!top && main_ && main_->isVisible())
        top = main_;
    if (!top)
        return;
    top->activateWindow();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Paints now what the windows would paint next: the repaints they have asked
// for, and nothing more. A window's drawing handlers (a grid's selection and
// notes line) then have run, so that the state is what the screen shows
// whenever the platform gets round to painting.
void Driver::flushPaints() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(top, &update);
    }
}

// At the end of the script: close the modal windows one by one, then end.
void Driver::finish() {
    scriptEnded_ = true;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        QTimer::singleShot(0, this, &Driver::finish);
        return;
    }
    QCoreApplication::quit();
}

QWidget* Driver::topWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return main_;
}

QWidget* Driver::keyTarget() const {
    // An open pop-up (a list's drop-down, a context menu) takes the keys, as
    // the application gives it them.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && (!focus || focus->window() != modal))
        focus = modal->focusWidget() ? modal->focusWidget() : modal;
    return focus ? focus : topWindow();
}

template <class T> T* Driver::find(const QString& name) const {
    if (auto* w = topWindow()->findChild<T*>(name))
        return w;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* w = top->findChild<T*>(name))
            return w;
    }
    return nullptr;
}

// The verbs of the scripts, each with the words it takes: an action whose
// verb and words match no row is unknown.
const Driver::Verb Driver::kVerbs[] = {
    {"state", 0, -1, &Driver::printState},     {"type", 0, -1, &Driver::typeText},
    {"key", 0, -1, &Driver::pressKey},         {"menu", 0, -1, &Driver::chooseMenuItem},
    {"scroll", 2, -1, &Driver::scroll},        {"wheel", 2, 3, &Driver::turnWheel},
    {"click", 1, 1, &Driver::clickControl},    {"click", 2, 2, &Driver::clickRow},
    {"dblclick", 2, 2, &Driver::clickRow},     {"context", 2, 2, &Driver::openContextMenu},
    {"tick", 1, 2, &Driver::tickTimer},        {"wait", 1, 1, &Driver::waitTime},
    {"snapshot", 2, 2, &Driver::snapshot},     {"print", 0, -1, &Driver::answerNextPrint},
    {"city", 1, 1, &Driver::chooseCity},       {"hover", 0, -1, &Driver::hover},
    {"close", 0, -1, &Driver::closeTopWindow}, {"app", 1, 1, &Driver::switchApplication},
    {"move", 3, 3, &Driver::moveWindow},       {"accessible", 0, 0, &Driver::printAccessible},
};

void Driver::run(const QString& line) {
    if (line.isEmpty() || line.startsWith('#'))
        return;
    Action action{line, line.section(' ', 0, 0), line.section(' ', 1), {}};
    action.args = action.rest.split(' ', Qt::SkipEmptyParts);
    const auto words = static_cast<int>(action.args.size());
    for (const Verb& verb : kVerbs)
        if (action.verb == QLatin1String(verb.name) && words >= verb.minArgs &&
            (verb.maxArgs < 0 || words <= verb.maxArgs))
            return (this->*verb.run)(action);
    fail(action, "unknown action");
}

void Driver::fail(const Action& action, const QString& why) {
    print({{"error", why + ": " + action.line}});
}

void Driver::printState(const Action&) {
    flushPaints();
    print(stateJson(*main_, run_));
}

void Driver::printAccessible(const Action&) {
    flushPaints();
    print({{"accessible", accessibleJson(topWindow())}});
}

void Driver::typeText(const Action& action) {
    QWidget* focus = keyTarget();
    for (QChar c : action.rest) {
        if (c.unicode() < 0x80)
            QTest::keyClick(focus, c.toLatin1());
        else // a key that types a character beyond ASCII
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

void Driver::pressKey(const Action& action) {
    auto [key, mods] = parseKey(action.rest.trimmed());
    if (key == Qt::Key_unknown)
        return fail(action, "unknown key");
    QTest::keyClick(keyTarget(), key, mods);
}

void Driver::chooseMenuItem(const Action& action) {
    auto* item = topWindow()->findChild<QAction*>(action.rest.trimmed());
    if (!item)
        return fail(action, "no such menu item");
    // A click on an item of an open context menu closes the menu first.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    item->trigger();
}

void Driver::scroll(const Action& action) {
    const QStringList& args = action.args;
    auto* bar = find<ScrollBar>(args[0]);
    if (!bar)
        return fail(action, "no such scroll bar");
    bool isCode = false;
    const int code = args[1].toInt(&isCode);
    if (!isCode || code < ScrollBar::LineUp || code > ScrollBar::EndScroll)
        return fail(action, "no such scroll code");
    bar->perform(ScrollBar::ScrollCode(code), args.size() > 2 ? args[2].toInt() : 0);
}

void Driver::turnWheel(const Action& action) {
    auto* control = find<QWidget>(action.args[0]);
    if (!control)
        return fail(action, "no such control");
    // Notches of 120 eighths of a degree; positive turns away from the user.
    // Without DELTA the STEPS notches come in one event; with it, as a
    // touchpad or a fine wheel sends them, |STEPS| events of DELTA eighths
    // each.
    const int steps = action.args[1].toInt();
    const bool parts = action.args.size() == 3;
    const int delta = parts ? std::abs(action.args[2].toInt()) * (steps < 0 ? -1 : 1) : steps * 120;
    const QPoint at = control->rect().center();
    for (int i = 0; i < (parts ? std::abs(steps) : 1); ++i) {
        QWheelEvent wheel(at, control->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(control, &wheel);
    }
}

void Driver::clickControl(const Action& action) {
    auto* control = topWindow()->findChild<QWidget*>(action.args[0]);
    if (!control)
        return fail(action, "no such control");
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void Driver::clickRow(const Action& action) {
    const int row = action.args[1].toInt();
    if (auto* list = find<SuggestionList>(action.args[0]); list && action.verb == "click") {
        if (!list->isVisible() || row < 0 || row >= list->count())
            return fail(action, "no such suggestion");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        return;
    }
    auto* grid = find<StringGrid>(action.args[0]);
    if (!grid)
        return fail(action, "no such grid");
    const QPoint at = rowPoint(*grid, row);
    // A double click is a click, then a second press that the window
    // system reports as the double click, then its release.
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    if (action.verb == "dblclick") {
        QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
    }
}

// A right click: the press, the context menu the window system asks for with
// it, and the release, which goes to the menu when one opened.
void Driver::openContextMenu(const Action& action) {
    auto* grid = find<StringGrid>(action.args[0]);
    if (!grid)
        return fail(action, "no such grid");
    const QPoint at = rowPoint(*grid, action.args[1].toInt());
    QTest::mousePress(grid, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QCoreApplication::sendEvent(grid, &event);
    QWidget* receiver = QApplication::activePopupWidget();
    QTest::mouseRelease(receiver ? receiver : grid, Qt::RightButton, {},
                        receiver ? receiver->mapFromGlobal(grid->mapToGlobal(at)) : at);
}

void Driver::tickTimer(const Action& action) {
    auto* timer = topWindow()->findChild<Timer*>(action.args[0]);
    if (!timer)
        return fail(action, "no such timer");
    const int times = action.args.size() == 2 ? action.args[1].toInt() : 1;
    for (int i = 0; i < times && timer->enabled(); ++i)
        timer->fire();
}

void Driver::waitTime(const Action& action) {
    Timer::advanceVirtualTime(action.args[0].toInt());
}

void Driver::snapshot(const Action& action) {
    auto* control = find<QWidget>(action.args[0]);
    if (!control)
        return fail(action, "no such control");
    if (!control->grab().save(action.args[1], "PNG"))
        return fail(action, "cannot write the picture");
}

void Driver::answerNextPrint(const Action& action) {
    auto answer = parsePrintAnswer(action.rest);
    if (!answer)
        return fail(action, "no such print answer");
    printAnswer_ = *answer;
}

void Driver::chooseCity(const Action& action) {
    auto* cities = find<QComboBox>("ComboBox1");
    if (!cities)
        return fail(action, "no city list");
    // Choosing with the mouse gives the list the focus first.
    cities->setFocus(Qt::MouseFocusReason);
    int index = action.args[0].toInt();
    cities->setCurrentIndex(index);
    emit cities->activated(index);
}

void Driver::hover(const Action& action) {
    const QString name = action.rest.trimmed();
    QWidget* target = name == "none" ? nullptr : find<QWidget>(name);
    if (!target && name != "none")
        return fail(action, "no such control");
    Application::instance()->hover(target);
}

// An open context menu is the top window, as Escape closes it first.
void Driver::closeTopWindow(const Action&) {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    else
        topWindow()->close();
}

// The window of that object name, shown, moved so that its frame's top-left
// corner lies at X, Y on the screen.
void Driver::moveWindow(const Action& action) {
    bool isX = false;
    bool isY = false;
    const int x = action.args[1].toInt(&isX);
    const int y = action.args[2].toInt(&isY);
    if (!isX || !isY)
        return fail(action, "no such position");
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == action.args[0]) {
            top->move(x, y);
            return;
        }
    fail(action, "no such window");
}

void Driver::switchApplication(const Action& action) {
    if (action.args[0] == "deactivate") {
        appActive_ = false;
        Application::instance()->deactivate();
    } else if (action.args[0] == "activate") {
        appActive_ = true;
        Application::instance()->activate();
    } else {
        fail(action, "unknown action");
    }
}

} // namespace lumetra
