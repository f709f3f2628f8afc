#include "search_ui/search_box.h"

#include "search_ui/form_builder.h"
#include "search_ui/search_box_accessible.h"
#include "text/postal_form.h"
#include "toolkit/application.h"
#include "toolkit/colour_scheme.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QValidator>

namespace lumetra {
namespace {

// Brings every change of the box's text, typed, pasted or set, into the
// postal form within the box's maximum length; refuses a change that cannot
// be.
class PostalFormValidator : public QValidator {
public:
    explicit PostalFormValidator(QLineEdit* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int& pos) const override {
        auto edited = editor_.edit(input, pos, box_->maxLength());
        if (!edited)
            return Invalid;
        input = edited->text;
        pos = edited->cursor;
        return Acceptable;
    }

private:
    QLineEdit* box_;
    // What the user wrote: QValidator checks a text in a const call.
    mutable PostalFormEditor editor_;
};

} // namespace

SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent) {
    [[maybe_unused]] static const bool installed = (SearchBoxAccessible::install(), true);
    setValidator(new PostalFormValidator(this));
}

void SearchBox::setNoMatch(bool noMatch) {
    if (noMatch == noMatch_)
        return;
    noMatch_ = noMatch;
    update();
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // The desktop's colours have no red of a contrast to rely on: there the
    // border alone shows the failed search.
    if (followsDesktopColours())
        return;
    QPalette p = palette();
    if (noMatch)
        matchText_ = p.color(QPalette::Text);
    p.setColor(QPalette::Text, noMatch ? colours::Red : matchText_);
    setPalette(p);
}

void SearchBox::setSuggestionCount(int count) {
    if (count == suggestionCount_)
        return;
    suggestionCount_ = count;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

QString SearchBox::description() const {
    if (!noMatch_)
        return hintOf(this);
    QString text = QStringLiteral("Nessuna voce trovata");
    if (suggestionCount_ == 1)
        text += QStringLiteral(". 1 suggerimento: freccia giù");
    else if (suggestionCount_ > 1)
        text += QStringLiteral(". %1 suggerimenti: freccia giù").arg(suggestionCount_);
    return text;
}

void SearchBox::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown)
        onKeyDown(event->key());
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!autoSelect && hasSelectedText())
        end(false);
}

// A failed search is shown by form as well as by colour: a border two pixels
// wide inside the box's edge, in the colour of its text.
void SearchBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!noMatch_)
        return;
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::Text);
    const QRect edge = rect();
    const QRect inner = edge.adjusted(2, 2, -2, -2);
    for (const QRect& part : QRegion(edge).subtracted(inner))
        painter.fillRect(part, ink);
}

} // namespace lumetra
