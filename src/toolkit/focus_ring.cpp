/*
 * Keeps one focus ring at a time around the focused control. On each focus change the old ring is
 * deleted and a new one is made as a sibling of the control, stacked under it and grown by the
 * style's focus-frame margins. The ring filters the control's events to follow its moves, resizes,
 * shows and hides, and it deletes itself when the control is destroyed.
 */
#include "toolkit/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace lumetra {
namespace {

QPointer<FocusRing>& currentRing() {
    static QPointer<FocusRing> ring;
    return ring;
}

// A control of one of the program's windows; not a window itself, nor part
// of a pop-up.
bool isMarked(const QWidget* control) {
    // Windows and parentless widgets are left out because the ring needs the control's parent to
    // sit beside it.
    if (!control || control->isWindow() || !control->parentWidget())
        return false;
    const Qt::WindowType type = control->window()->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}

} // namespace

void FocusRing::followFocus() {
    QObject::connect(qApp, &QApplication::focusChanged, qApp,
                     [](QWidget*, QWidget* now) { mark(now); });
    mark(QApplication::focusWidget());
}

const FocusRing* FocusRing::current() {
    return currentRing();
}

void FocusRing::mark(QWidget* control) {
    QPointer<FocusRing>& ring = currentRing();
    // Deleting a null pointer does nothing, so this also holds when no ring exists or the ring
    // already went with its control.
    delete ring.data();
    if (isMarked(control))
        ring = new FocusRing(control);
}

FocusRing::FocusRing(QWidget* control) : QWidget(control->parentWidget()), control_(control) {
    // The ring covers the margin around the control and must take neither its clicks nor the
    // focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    place();
    // Placed beneath the control, so only the margin outside the control shows.
    stackUnder(control);
    setVisible(control->isVisible());
}

void FocusRing::place() {
    QStyleOption option;
    option.initFrom(control_);
    const int h = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, control_);
    const int v = style()->pixelMetric(QStyle::PM_FocusFrameVMargin, &option, control_);
    setGeometry(control_->geometry().adjusted(-h, -v, h, v));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        case QEvent::Show:
            show();
            break;
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.drawControl(QStyle::CE_FocusFrame, option);
}

} // namespace lumetra
