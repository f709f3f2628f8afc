/*
 * Tracks the pointer over its window through an event filter. The application's hint callback
 * reaches showHint, which sets the text only while that window is active.
 */
#include "search_ui/hint_line.h"

#include "toolkit/application.h"
#include "toolkit/user_action.h"

#include <QEvent>
#include <QPointer>

namespace lumetra {

HintLine::HintLine(QWidget* window, QWidget* parent) : QLabel(parent), window_(window) {
    window_->installEventFilter(this);
}

void HintLine::takeHintEvent() {
    // The QPointer turns null once the line is destroyed, so a handler left installed then does
    // nothing.
    Application::instance()->setOnHint(guarded([line = QPointer<HintLine>(this)] {
        if (line)
            line->showHint();
    }));
}

bool HintLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::Enter)
            pointerInside_ = true;
        else if (event->type() == QEvent::Leave)
            pointerInside_ = false;
    }
    // The event is passed on unchanged, so the window still receives it.
    return QLabel::eventFilter(watched, event);
}

void HintLine::showHint() {
    if (pointerInside_ && window_->isActiveWindow())
        setText(Application::instance()->hint());
}

} // namespace lumetra
