/*
 * Keeps an off-screen image of the box's contents: textOut and clear draw into it, and paintEvent
 * copies it to the widget. The box watches its parent for children added after it and each such
 * sibling for moves, resizes, shows and hides. When one of them changes, the area those siblings
 * cover is filled with the background. covered() finds the siblings that follow the box in the
 * parent's child list, in the box's own coordinates.
 */
#include "toolkit/paint_box.h"

#include <QChildEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>

namespace lumetra {

// The parent must not be null; it is dereferenced here.
PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // Controls added to the parent from now on lie over the box.
    parent->installEventFilter(this);
}

void PaintBox::textOut(int x, int y, const QString& text) {
    QPainter painter(&screen_);
    // Draws only on parts of the box that no later sibling hides.
    painter.setClipRegion(QRegion(rect()).subtracted(covered()));
    const QFontMetrics metrics(font());
    painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(),
                     palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The text's y is its top, so the baseline lies one ascent below.
    painter.drawText(x, y + metrics.ascent(), text);
    update();
}

void PaintBox::clear() {
    screen_.fill(palette().color(QPalette::Window));
    update();
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, screen_);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize drops the old contents: the new image starts filled with the background.
    screen_ = QImage(size(), QImage::Format_RGB32);
    clear();
}

bool PaintBox::eventFilter(QObject* watched, QEvent* event) {
    // For the parent, only new children matter; returning false lets every event through.
    if (watched == parent()) {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child != this && child->isWidgetType())
                child->installEventFilter(this);
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        clearCovered();
        break;
    default:
        break;
    }
    return false;
}

QRegion PaintBox::covered() const {
    QRegion region;
    bool above = false;
    // Only siblings after the box in the child list count, and only if they are visible; their
    // geometry is moved into the box's coordinates.
    for (const QObject* child : parent()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (above && sibling && sibling->isVisibleTo(parentWidget()))
            region += sibling->geometry().translated(-pos());
        above = above || child == this;
    }
    return region & rect();
}

// What lies under a control over the box is blank when it moves away.
void PaintBox::clearCovered() {
    QPainter painter(&screen_);
    painter.setClipRegion(covered());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    update();
}

} // namespace lumetra
