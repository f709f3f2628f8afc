#include "search_box.h"

#include "disk_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace lumetra {
namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return toDisk(input).find('\0') == std::string::npos ? Acceptable : Invalid;
    }
};

} // namespace

SearchBox::SearchBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new UpperCaseValidator(this));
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
