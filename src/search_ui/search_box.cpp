#include "search_ui/search_box.h"

#include "search_ui/form_builder.h"
#include "search_ui/postal_form.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace lumetra {
namespace {

// Brings every change of the box's text, typed, pasted or set, into the
// postal form within the box's maximum length; refuses a change that cannot
// be.
class PostalFormValidator : public QValidator {
public:
    // The box calls validate() once its text holds the change; the text
    // before it is remembered here.
    explicit PostalFormValidator(QLineEdit* box) : QValidator(box), box_(box) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

    State validate(QString& input, int& pos) const override {
        trimPasted(input, pos);
        auto edited = postalForm(input, pos, box_->maxLength());
        if (!edited)
            return Invalid;
        input = edited->text;
        pos = edited->cursor;
        return Acceptable;
    }

private:
    // Text pasted, dropped or set in whole (more than the one character a
    // keystroke types) loses the white space and line breaks around it, as
    // copied from a spreadsheet's cell or a web page.
    void trimPasted(QString& input, int& pos) const {
        const QString& before = shown_;
        qsizetype start = 0;
        while (start < input.size() && start < before.size() && input[start] == before[start])
            ++start;
        qsizetype end = input.size(); // the inserted text ends here
        while (end > start && input.size() - end < before.size() - start &&
               input[end - 1] == before[before.size() - (input.size() - end) - 1])
            --end;
        if (end - start <= 1)
            return;
        qsizetype first = start;
        while (first < end && input[first].isSpace())
            ++first;
        qsizetype last = end;
        while (last > first && input[last - 1].isSpace())
            --last;
        const auto removedBefore = static_cast<int>(first - start);
        const auto removedAfter = static_cast<int>(end - last);
        input.remove(last, end - last);
        input.remove(start, first - start);
        if (pos >= end)
            pos -= removedBefore + removedAfter;
        else if (pos > start)
            pos = static_cast<int>(
                std::clamp<qsizetype>(pos - removedBefore, start, last - removedBefore));
    }

    QLineEdit* box_;
    QString shown_; // the box's text before the change being validated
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
