#include "toolkit/program_style.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace lumetra {

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // A double chevron pointing right, in the text colour.
    QPixmap arrow(8, 8);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setPen(widget ? widget->palette().color(QPalette::ButtonText) : QColor(Qt::black));
    for (int x : {1, 4})
        painter.drawPolyline(QPolygon({{x, 1}, {x + 3, 4}, {x, 7}}));
    return QIcon(arrow);
}

} // namespace lumetra
