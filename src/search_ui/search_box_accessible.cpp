/*
 * Presents each SearchBox to Qt's accessibility framework as an editable text. install registers a
 * factory, and the factory wraps only objects whose class name is SearchBox's. The wrapper answers
 * the text and editable-text interfaces by reading and driving the box itself, so offsets are
 * character positions in the box's text and edits go through the box's own insert and delete
 * calls. Value, description and the invalid attribute follow the box's text, description() and
 * noMatch().
 */
#include "search_ui/search_box_accessible.h"

#include "search_ui/search_box.h"

#include <QFontMetrics>

namespace lumetra {
namespace {

QAccessibleInterface* searchBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(SearchBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<SearchBox*>(object))
            return new SearchBoxAccessible(box);
    // A null result lets Qt try other factories, or its own interfaces, for any other object.
    return nullptr;
}

} // namespace

SearchBoxAccessible::SearchBoxAccessible(SearchBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

void SearchBoxAccessible::install() {
    QAccessible::installFactory(searchBoxFactory);
}

SearchBox* SearchBoxAccessible::box() const {
    return static_cast<SearchBox*>(widget());
}

// The static casts matter because of the multiple inheritance: each returns the base pointer Qt
// expects for that interface type, not the same address as this.
void* SearchBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SearchBoxAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Value:
        return box()->text();
    case QAccessible::Description:
        return box()->description();
    default:
        return QAccessibleWidget::text(t);
    }
}

// Setting the value takes the same select-and-insert path as replaceText over the whole text, from
// 0 to characterCount.
void SearchBoxAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State SearchBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Both flags are set whatever the base state reports.
    state.editable = true;
    state.selectableText = true;
    return state;
}

void SearchBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any other index, or no selection, reports the
    // empty range 0 to 0; a selection of "ab" in "xabc" gives 1 and 3.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = *startOffset + box()->selectionLength();
}

int SearchBoxAccessible::selectionCount() const {
    return box()->hasSelectedText() ? 1 : 0;
}

void SearchBoxAccessible::addSelection(int startOffset, int endOffset) {
    // Adding a selection replaces the only one there can be.
    setSelection(0, startOffset, endOffset);
}

void SearchBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        box()->deselect();
}

void SearchBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // endOffset is exclusive: offsets 2 and 5 select three characters.
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset - startOffset);
}

int SearchBoxAccessible::cursorPosition() const {
    return box()->cursorPosition();
}

void SearchBoxAccessible::setCursorPosition(int position) {
    box()->setCursorPosition(position);
}

QString SearchBoxAccessible::text(int startOffset, int endOffset) const {
    // mid keeps what lies inside the text, so a range running past its end gives a shorter or
    // empty string.
    return box()->text().mid(startOffset, endOffset - startOffset);
}

int SearchBoxAccessible::characterCount() const {
    return int(box()->text().size());
}

// Where a character is drawn, from the left edge of the box's text, which
// starts at the beginning of the box while the text fits it.
QRect SearchBoxAccessible::characterRect(int offset) const {
    const QString text = box()->text();
    // Any offset in an empty box falls here and gets an empty rect.
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetrics metrics(box()->font());
    const QMargins margins = box()->textMargins();
    const QRect contents = box()->contentsRect().marginsRemoved(margins);
    // x is the inner left edge, plus 2, plus the width of the text before offset; offset 3
    // measures the first three characters. The rect is centred vertically in the contents and then
    // mapped to screen coordinates.
    const int x = contents.left() + 2 + metrics.horizontalAdvance(text.left(offset));
    const QRect character(x, contents.top() + (contents.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(text.at(offset)), metrics.height());
    return {box()->mapToGlobal(character.topLeft()), character.size()};
}

int SearchBoxAccessible::offsetAtPoint(const QPoint& point) const {
    // The answer is a cursor position, so a point past the text can give the position after its
    // last character.
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void SearchBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Moving to the end first and then to the start lets the line edit scroll so the start is in
    // view; the caret is left at startIndex.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

// Qt 6.4 has no invalid-entry state: the text of a failed search carries the
// attribute that marks invalid text ("invalid:true"), over its whole length.
QString SearchBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // An offset equal to characterCount is still accepted, as the position after the last
    // character; otherwise the range collapses onto offset with no attributes.
    if (!box()->noMatch() || offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = offset;
        return {};
    }
    *startOffset = 0;
    *endOffset = characterCount();
    return QStringLiteral("invalid:true;");
}

void SearchBoxAccessible::deleteText(int startOffset, int endOffset) {
    // Select, then delete, as the Delete key would; the cursor ends at startOffset.
    box()->setSelection(startOffset, endOffset - startOffset);
    box()->del();
}

void SearchBoxAccessible::insertText(int offset, const QString& text) {
    box()->setCursorPosition(offset);
    // The insert lands at offset because the cursor was moved there first.
    box()->insert(text);
}

void SearchBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // An empty range makes this a plain insert at startOffset.
    box()->setSelection(startOffset, endOffset - startOffset);
    box()->insert(text);
}

} // namespace lumetra
