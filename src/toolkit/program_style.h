#pragma once

#include <QProxyStyle>

namespace lumetra {

// The platform's style, but for two things drawn here:
// - the arrow of a menu bar too narrow for its menus. Qt reads its own
//   picture of that arrow by guessing the picture's format, which loads every
//   image-format plugin while the main window is built; the program's menu
//   bar always fits, so the arrow never shows, and the program reads its own
//   pictures without guessing;
// - the focus frame (toolkit/focus_ring.h): a ring of the highlight colour,
//   kFocusFrameWidth pixels wide, just outside the focused control;
// - the room for the text of a single-line field: no text margins beyond the
//   two pixels each field keeps, whatever a style sets when it polishes the
//   field, so that the fields of the design's widths show their whole text
//   under every style (a style's rounded frame may then run close to the
//   text).
class ProgramStyle : public QProxyStyle {
public:
    static constexpr int kFocusFrameWidth = 2;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace lumetra
