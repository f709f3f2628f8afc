#include "drive/driver.h"
#include "app/capc_state.h"

#include "app/tcapf.h"
#include "drive/state_json.h"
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

} // namespace

Driver::Driver(CapcState& state, ZonecState& zoneState, InfoState& infoState)
    : state_(state), zone_(zoneState), info_(infoState),
      input_(STDIN_FILENO, QSocketNotifier::Read) {
    input_.setEnabled(false);
    setMessageHandler([this](const QString& caption, const QString& text, MessageIcon icon) {
        print({{"message", QJsonObject{{"caption", caption},
                                       {"icon", icon == MessageIcon::Stop ? "stop" : "information"},
                                       {"text", text}}}});
    });
    setHelpHandler([this](const QString& path) { print({{"help", path}}); });
    setPrintDialogHandler([this] {
        return answerPrintDialog(std::exchange(printAnswer_, {}),
                                 [this](const QJsonObject& line) { print(line); });
    });
}

void Driver::attach(TCapF& main) {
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

void Driver::run(const QString& line) {
    if (line.isEmpty() || line.startsWith('#'))
        return;
    QString verb = line.section(' ', 0, 0);
    QString rest = line.section(' ', 1);
    QStringList args = rest.split(' ', Qt::SkipEmptyParts);
    auto fail = [&](const QString& why) { print({{"error", why + ": " + line}}); };
    QWidget* focus = keyTarget();

    if (verb == "state") {
        flushPaints();
        print(stateJson(*main_, state_, zone_, info_));
    } else if (verb == "type") {
        for (QChar c : rest) {
            if (c.unicode() < 0x80)
                QTest::keyClick(focus, c.toLatin1());
            else // a key that types a character beyond ASCII
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
    } else if (verb == "key") {
        auto [key, mods] = parseKey(rest.trimmed());
        if (key == Qt::Key_unknown)
            return fail("unknown key");
        QTest::keyClick(focus, key, mods);
    } else if (verb == "menu") {
        auto* action = topWindow()->findChild<QAction*>(rest.trimmed());
        if (!action)
            return fail("no such menu item");
        action->trigger();
    } else if (verb == "scroll" && args.size() >= 2) {
        auto* bar = find<ScrollBar>(args[0]);
        if (!bar)
            return fail("no such scroll bar");
        bool isCode = false;
        const int code = args[1].toInt(&isCode);
        if (!isCode || code < ScrollBar::LineUp || code > ScrollBar::EndScroll)
            return fail("no such scroll code");
        bar->perform(ScrollBar::ScrollCode(code), args.size() > 2 ? args[2].toInt() : 0);
    } else if (verb == "wheel" && (args.size() == 2 || args.size() == 3)) {
        auto* control = find<QWidget>(args[0]);
        if (!control)
            return fail("no such control");
        // Notches of 120 eighths of a degree; positive turns away from the
        // user. Without DELTA the STEPS notches come in one event; with it,
        // as a touchpad or a fine wheel sends them, |STEPS| events of DELTA
        // eighths each.
        const int steps = args[1].toInt();
        const bool parts = args.size() == 3;
        const int delta = parts ? std::abs(args[2].toInt()) * (steps < 0 ? -1 : 1) : steps * 120;
        const QPoint at = control->rect().center();
        for (int i = 0; i < (parts ? std::abs(steps) : 1); ++i) {
            QWheelEvent wheel(at, control->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(control, &wheel);
        }
    } else if (verb == "click" && args.size() == 1) {
        auto* control = topWindow()->findChild<QWidget*>(args[0]);
        if (!control)
            return fail("no such control");
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    } else if ((verb == "click" || verb == "dblclick") && args.size() == 2) {
        auto* grid = find<StringGrid>(args[0]);
        if (!grid)
            return fail("no such grid");
        int row = args[1].toInt();
        int h = grid->defaultRowHeight() + 1;
        QPoint at(4, row * h + h / 2);
        // A double click is a click, then a second press that the window
        // system reports as the double click, then its release.
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        if (verb == "dblclick") {
            QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
            QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
        }
    } else if (verb == "tick" && (args.size() == 1 || args.size() == 2)) {
        auto* timer = topWindow()->findChild<Timer*>(args[0]);
        if (!timer)
            return fail("no such timer");
        const int times = args.size() == 2 ? args[1].toInt() : 1;
        for (int i = 0; i < times && timer->enabled(); ++i)
            timer->fire();
    } else if (verb == "wait" && args.size() == 1) {
        Timer::advanceVirtualTime(args[0].toInt());
    } else if (verb == "snapshot" && args.size() == 2) {
        auto* control = find<QWidget>(args[0]);
        if (!control)
            return fail("no such control");
        if (!control->grab().save(args[1], "PNG"))
            return fail("cannot write the picture");
    } else if (verb == "print") {
        auto answer = parsePrintAnswer(rest);
        if (!answer)
            return fail("no such print answer");
        printAnswer_ = *answer;
    } else if (verb == "city" && args.size() == 1) {
        auto* combo = find<QComboBox>("ComboBox1");
        if (!combo)
            return fail("no city list");
        // Choosing with the mouse gives the list the focus first.
        combo->setFocus(Qt::MouseFocusReason);
        int index = args[0].toInt();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    } else if (verb == "hover") {
        QWidget* target = rest.trimmed() == "none" ? nullptr : find<QWidget>(rest.trimmed());
        if (!target && rest.trimmed() != "none")
            return fail("no such control");
        Application::instance()->hover(target);
    } else if (verb == "close") {
        topWindow()->close();
    } else if (verb == "app" && rest.trimmed() == "deactivate") {
        appActive_ = false;
        Application::instance()->deactivate();
    } else if (verb == "app" && rest.trimmed() == "activate") {
        appActive_ = true;
        Application::instance()->activate();
    } else {
        fail("unknown action");
    }
}

} // namespace lumetra
