#pragma once

#include <QImage>
#include <QWidget>

class QRegion;

namespace lumetra {

// A paint box: a control that shows what its owner writes on it. As on the
// original platform, writing goes straight to the screen and stays there
// until written over; it is clipped to the box and to the controls lying
// over it (its sibling controls created after it). Where such a control
// moves away, the box shows its background until something is written there
// again, and clear() repaints the whole box with its background.
// The background is the palette's Window colour, the text its WindowText.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent);

    // Writes text in the box's font with its top left corner at (x, y),
    // opaquely: the text's cell (its width by the font's height) is filled
    // with the background first.
    void textOut(int x, int y, const QString& text);
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The part of the box that the controls lying over it hide.
    QRegion covered() const;
    void clearCovered();

    QImage screen_; // what the box shows
};

} // namespace lumetra
