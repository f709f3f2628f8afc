/*
 * Paints a panel's frame: a sunken bevel on its outer edge and a raised one inset past the border.
 */
#include "toolkit/bevel_panel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace lumetra {

BevelPanel::BevelPanel(int borderWidth, QWidget* parent)
    : QWidget(parent), borderWidth_(borderWidth) {
    setAutoFillBackground(true);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With borderWidth 3 the inner bevel starts 4 pixels in.
    const int inset = 1 + borderWidth_;
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    qDrawShadePanel(&painter, rect().adjusted(inset, inset, -inset, -inset), palette(), false, 1);
}

} // namespace lumetra
