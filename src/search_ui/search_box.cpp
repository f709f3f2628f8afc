#include "search_ui/search_box.h"

#include "search_ui/form_builder.h"
#include "text/postal_form.h"

#include <QFocusEvent>
#include <QKeyEvent>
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
    setValidator(new PostalFormValidator(this));
}

void SearchBox::setNoMatch(bool noMatch) {
    if (noMatch == noMatch_)
        return;
    noMatch_ = noMatch;
    QPalette p = palette();
    if (noMatch)
        matchText_ = p.color(QPalette::Text);
    p.setColor(QPalette::Text, noMatch ? colours::Red : matchText_);
    setPalette(p);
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

} // namespace lumetra
