#pragma once

#include <QPointer>
#include <QWidget>

namespace lumetra {

// A ring just outside the focused control of the active window, drawn by the
// program's style as its focus frame, as today's desktops show where the
// keyboard is. The application follows the focus with one ring at a time
// (Application does it): it lives among the focused control's siblings,
// moves and hides with the control, and is gone while no control of the
// program's windows has the focus. Pop-ups (menus, a list's drop-down) mark
// their own entries.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    // From now on a ring marks each control that gets the focus.
    static void followFocus();
    // The ring shown now; none while no control is marked.
    static const FocusRing* current();

    // The control the ring surrounds.
    QWidget* control() const { return control_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QWidget* control);
    static void mark(QWidget* control);
    // Around the control, by the style's focus frame margins.
    void place();

    QPointer<QWidget> control_;
};

} // namespace lumetra
