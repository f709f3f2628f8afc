/*
 * Turns a widget's left-button press and release into one click callback, through an event filter
 * that the widget owns, so the filter goes when the widget does.
 */
#include "toolkit/click.h"

#include <QMouseEvent>
#include <QWidget>

namespace lumetra {
namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> handler)
        : QObject(widget), widget_(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* /*watched: the widget, the one object it filters*/,
                     QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A release counts only after a press seen here and only inside the widget's rectangle, so
        // moving off the widget before releasing cancels the click.
        if (type == QEvent::MouseButtonPress) {
            pressed_ = true;
        } else if (pressed_) {
            pressed_ = false;
            if (widget_->rect().contains(mouse->position().toPoint()))
                handler_();
        }
        // Every left press and release is consumed, so the widget itself never receives them.
        return true;
    }

private:
    QWidget* widget_;
    std::function<void()> handler_;
    bool pressed_ = false;
};

} // namespace

void setOnClick(QWidget* widget, std::function<void()> handler) {
    widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
}

} // namespace lumetra
