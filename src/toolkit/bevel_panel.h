#pragma once

#include <QWidget>

namespace lumetra {

// A panel framed by a lowered outer bevel, a border of the panel's colour and
// a raised inner bevel, each bevel one pixel wide: the frame of the detail
// sheets' panels.
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    BevelPanel(int borderWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int borderWidth_;
};

} // namespace lumetra
