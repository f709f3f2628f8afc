/*
 * Measures the width a QLineEdit gives its text by asking the style for the same contents
 * rectangle the field uses, and how far the current text overflows that width.
 */
#include "toolkit/field_text.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace lumetra {

namespace {

// The margin QLineEdit keeps between its contents rectangle and its text.
constexpr int kFieldMargin = 2;

} // namespace

int fieldTextRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    // The frame option is filled as the field fills its own; a frameless field has line width 0.
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field)
                               .marginsRemoved(field->textMargins());
    return contents.width() - 2 * kFieldMargin;
}

int fieldTextOverflow(const QLineEdit* field) {
    const int needed = QFontMetrics(field->font()).horizontalAdvance(field->text());
    // A room of 96 pixels and a text 120 pixels wide give 24; a text 80 pixels wide gives 0.
    return std::max(needed - fieldTextRoom(field), 0);
}

} // namespace lumetra
