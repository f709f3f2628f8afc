#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

#include <functional>

namespace lumetra {

// The program's application object. Besides Qt's event loop it gives the
// windows what the original platform's application object gave them:
// - user actions: each keystroke and click is one (toolkit/user_action.h);
// - the standard error report's last resort: the handlers report their own
//   errors, and an error that escapes one anyway is shown in a stop box and
//   written to the standard error stream;
// - the activation event, with one handler at a time;
// - the hint text (the hint of the control under the pointer) and the hint
//   event, with one handler at a time;
// - an Italian interface: Qt's own texts in Italian, whatever the locale.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs when the application becomes the active one again, once the focus
    // is back on the focused control of its window.
    void setOnActivate(std::function<void()> handler);

    // Switching to another application and back, for the scenario driver and
    // tests on the offscreen platform, which has no other application.
    // Both go through QApplication::setActiveWindow, which is what Qt itself
    // calls when the window system reports that the active window changed:
    // the focused control receives the same focusOut and focusIn events, with
    // Qt::ActiveWindowFocusReason, as on a real switch.
    void deactivate();
    void activate(); // reactivates the window deactivate() left, then the handler

    // Makes window the active window at once, with the focus back on its
    // focused control, as the original platform does for the window under a
    // modal window that closes: nothing in between sees it without the focus.
    void activateAtOnce(QWidget* window);

    // Runs each time the hint text changes.
    void setOnHint(std::function<void()> handler);
    QString hint() const;

    // Moves the simulated pointer onto target (nullptr: outside every
    // window), sending the Leave and Enter events a real pointer move sends,
    // then updates the hint text.
    void hover(QWidget* target);

    // Reads the hint under the pointer again, for example after a control's
    // hint changed.
    void refreshHint();

private:
    friend void setHint(QWidget* widget, const QString& text);

    void onStateChanged(Qt::ApplicationState state);
    void deliverActivation();
    void trackPointer(QWidget* widget, QEvent::Type type);
    void scheduleHintUpdate();
    void deliverPendingHint();

    std::function<void()> onActivate_;
    bool activationPending_ = false;
    QPointer<QWidget> deactivatedWindow_;

    std::function<void()> onHint_;
    QPointer<QWidget> pointerWidget_;
    QString hint_;
    bool hintUpdatePending_ = false;
};

// A control's hint: the text the hint line shows while the pointer is over it,
// the control's tooltip and its description for assistive technology.
void setHint(QWidget* widget, const QString& text);
// The hint of widget or of its nearest parent that has one; empty if none.
QString hintOf(const QWidget* widget);

} // namespace lumetra
