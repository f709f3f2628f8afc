#pragma once

#include <QLabel>

namespace lumetra {

// A window's hint line: while the pointer is over its window and the window
// is active, it shows the hint of the control under the pointer, once it has
// taken the application's hint event (each window takes it when it becomes
// the one in use). It watches its window's Enter and Leave events itself.
// The handler it installs reaches it through a guarded pointer: a line whose
// window has gone (a box that took the event over and closed) is never
// called, whoever takes the event back and whenever.
class HintLine : public QLabel {
    Q_OBJECT
public:
    // window: the window whose pointer the line watches; parent: the control
    // it lies in.
    HintLine(QWidget* window, QWidget* parent);

    // Whether the pointer is over the window.
    bool pointerInside() const { return pointerInside_; }
    // Makes this line the one that shows the application's hints.
    void takeHintEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint();

    QWidget* window_;
    bool pointerInside_ = false;
};

} // namespace lumetra
