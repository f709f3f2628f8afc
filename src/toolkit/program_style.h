#pragma once

#include <QProxyStyle>

namespace lumetra {

// The platform's style, but for the arrow of a menu bar too narrow for its
// menus, which is drawn here. Qt reads its own picture of that arrow by
// guessing the picture's format, which loads every image-format plugin while
// the main window is built; the program's menu bar always fits, so the arrow
// never shows, and the program reads its own pictures without guessing.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};

} // namespace lumetra
