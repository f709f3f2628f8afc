#pragma once

#include <QScrollBar>

#include <functional>

namespace lumetra {

// A vertical scroll bar that reports the original platform's scroll codes.
// For each action it proposes a position, hands it to onScroll by reference,
// then puts the thumb where the handler left it. The mouse works as usual:
// an arrow gives LineUp or LineDown, the track PageUp or PageDown (repeated
// while the button is held), then EndScroll on release; dragging the thumb
// gives ThumbTrack for each move, then ThumbPosition and EndScroll on release.
// The mouse wheel, over the bar or over the grid it scrolls, acts as the
// arrows: LineUp or LineDown for each notch, then EndScroll. It takes no focus
// and has no context menu.
class ScrollBar : public QScrollBar {
    Q_OBJECT

public:
    enum ScrollCode {
        LineUp = 0,
        LineDown = 1,
        PageUp = 2,
        PageDown = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Top = 6,
        Bottom = 7,
        EndScroll = 8,
    };

    explicit ScrollBar(QWidget* parent = nullptr);

    int position() const { return value(); }
    // Moves the thumb only (limited to 0..max); never runs onScroll.
    void setPosition(int position);
    int max() const { return maximum(); }
    void setMax(int max); // the minimum stays 0

    // What the bar does for a user action with the given code; pos is the
    // thumb's position for ThumbPosition and ThumbTrack.
    void perform(ScrollCode code, int pos = 0);

    // Turns the wheel by angleDelta eighths of a degree, 120 to a notch
    // (positive: away from the user, upwards). Turns of less than a notch add
    // up until they make one.
    void turnWheel(int angleDelta);

    std::function<void(ScrollCode code, int& pos)> onScroll;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int proposal(ScrollCode code, int pos) const;
    void onActionTriggered(int action);

    enum class Press { None, Step, Thumb };
    Press press_ = Press::None;
    int dragPosition_ = 0;
    int wheelRemainder_ = 0; // eighths of a degree not yet making a notch
};

} // namespace lumetra
