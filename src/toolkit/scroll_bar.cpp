/*
 * Turns Qt's slider actions, mouse presses and releases, and wheel turns into scroll codes. Each
 * code goes through perform(), which proposes a clamped position, lets onScroll change it by
 * reference, and then moves the thumb there. press_ records what the current press began, so that
 * its release can close it. dragPosition_ keeps the last dragged position for ThumbPosition, and
 * wheelRemainder_ carries partial notches between turns.
 */
#include "toolkit/scroll_bar.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace lumetra {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(0, 100);
    setSingleStep(1);
    // A page step of 1 matches proposal(), which moves pages by one, like lines.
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

int ScrollBar::proposal(ScrollCode code, int pos) const {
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

void ScrollBar::perform(ScrollCode code, int pos) {
    // The handler may change proposed to any value; setPosition() clamps it again.
    int proposed = std::clamp(proposal(code, pos), 0, max());
    // A copy is called, so the handler may reassign onScroll while it runs.
    if (const auto handler = onScroll)
        handler(code, proposed);
    setPosition(proposed);
}

namespace {

// The code of an arrow or track action, or nothing.
std::optional<ScrollBar::ScrollCode> stepCode(int action) {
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
        return std::nullopt;
    }
}

} // namespace

// Qt emits actionTriggered with the slider position already moved by the
// action but not yet the value; afterwards it sets the value to the slider
// position, which perform() has made the position the handler returned.
void ScrollBar::onActionTriggered(int action) {
    if (action == SliderMove) {
        dragPosition_ = sliderPosition();
        perform(ThumbTrack, dragPosition_);
        return;
    }
    const auto code = stepCode(action);
    if (!code)
        return;
    press_ = Press::Step;
    perform(*code);
}

void ScrollBar::mousePressEvent(QMouseEvent* event) {
    press_ = Press::None;
    // A release after a press that never dragged reports the position the thumb had at the press.
    dragPosition_ = position();
    QScrollBar::mousePressEvent(event);
    if (isSliderDown())
        press_ = Press::Thumb;
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    // A release ends the press only once no button stays held; a press that began nothing sends
    // nothing.
    if (event->buttons() != Qt::NoButton || press_ == Press::None)
        return;
    if (press_ == Press::Thumb)
        perform(ThumbPosition, dragPosition_);
    press_ = Press::None;
    perform(EndScroll);
}

void ScrollBar::turnWheel(int angleDelta) {
    constexpr int notch = 120;
    wheelRemainder_ += angleDelta;
    // Division truncates towards zero: 300 gives two notches and leaves 60; a later -60 leaves 0
    // and no notch.
    const int notches = wheelRemainder_ / notch;
    wheelRemainder_ -= notches * notch;
    for (int i = 0; i < std::abs(notches); ++i)
        perform(notches > 0 ? LineUp : LineDown);
    if (notches != 0)
        perform(EndScroll);
}

void ScrollBar::wheelEvent(QWheelEvent* event) {
    turnWheel(event->angleDelta().y());
    event->accept();
}

} // namespace lumetra
