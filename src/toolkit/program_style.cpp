/*
 * A proxy over the platform's style that draws three things itself. It draws the menu bar's
 * extension arrow as a small painted chevron, and clears a line edit's text margins when it is
 * polished. It also gives the focus frame a fixed margin and draws that frame as a ring of the
 * highlight colour. Everything else goes to the base style.
 */
#include "toolkit/program_style.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStyleOption>
#include <QWidget>

namespace lumetra {

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    // Only the extension-button icon is drawn here.
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // A double chevron pointing right, in the text colour.
    QPixmap arrow(8, 8);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    // The pen is black when no widget is given to take a palette from.
    painter.setPen(widget ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black));
    // Two chevrons at x = 1 and x = 4. Each is a polyline such as (1,1)→(4,4)→(1,7) on the 8×8
    // pixmap.
    for (int x : {1, 4})
        painter.drawPolyline(QPolygon({{x, 1}, {x + 3, 4}, {x, 7}}));
    return QIcon(arrow);
}

void ProgramStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // Runs after the base polish, so whatever margins the style set are cleared.
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->setTextMargins(QMargins());
}

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        return kFocusFrameWidth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element != CE_FocusFrame) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect outer = option->rect;
    // The ring is the outer rectangle less one inset by the width on every side. For example, a
    // 100×30 frame gives a 96×26 inner rectangle, leaving a 2-pixel band.
    const QRect inner =
        outer.adjusted(kFocusFrameWidth, kFocusFrameWidth, -kFocusFrameWidth, -kFocusFrameWidth);
    for (const QRect& part : QRegion(outer).subtracted(inner))
        painter->fillRect(part, option->palette.color(QPalette::Highlight));
}

} // namespace lumetra
