#include "scroll_bar.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace lumetra {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::onActionTriggered);
}

void ScrollBar::setPosition(int position) {
    setValue(std::clamp(position, 0, max()));
}

void ScrollBar::setMax(int max) {
    setRange(0, std::max(max, 0));
}

int ScrollBar::proposal(int code, int pos) const {
    switch (code) {
    case LineUp:
    case PageUp:
        return position() - 1;
    case LineDown:
    case PageDown:
        return position() + 1;
    case ThumbPosition:
    case ThumbTrack:
        return pos;
    case Top:
        return 0;
    case Bottom:
        return max();
    default:
        return position();
    }
}

void ScrollBar::raise(int code, int pos) {
    int proposed = std::clamp(proposal(code, pos), 0, max());
    if (const auto handler = onScroll)
        handler(code, proposed);
    setPosition(proposed);
}

namespace {

// The code of an arrow or track action, or -1.
int stepCode(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollBar::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollBar::LineDown;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollBar::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollBar::PageDown;
    default:
        return -1;
    }
}

} // namespace

// Qt emits actionTriggered with the slider position already moved by the
// action but not yet the value; afterwards it sets the value to the slider
// position, which raise() has made the position the handler returned.
void ScrollBar::onActionTriggered(int action) {
    if (action == SliderMove) {
        m_dragPosition = sliderPosition();
        raise(ThumbTrack, m_dragPosition);
        return;
    }
    const int code = stepCode(action);
    if (code < 0)
        return;
    m_press = Press::Step;
    raise(code);
}

void ScrollBar::mousePressEvent(QMouseEvent* event) {
    m_press = Press::None;
    m_dragPosition = position();
    QScrollBar::mousePressEvent(event);
    if (isSliderDown())
        m_press = Press::Thumb;
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() != Qt::NoButton || m_press == Press::None)
        return;
    if (m_press == Press::Thumb)
        raise(ThumbPosition, m_dragPosition);
    m_press = Press::None;
    raise(EndScroll);
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace lumetra
