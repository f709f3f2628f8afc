#include "search_ui/search_box.h"

#include "search_ui/disk_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace lumetra {
namespace {

// Letters become capitals one by one, as the data files hold them; a letter
// whose capital the files cannot hold (or that has no single capital) stays
// as typed. Text with a character the files cannot hold is refused: it could
// never match.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        for (QChar& c : input) {
            QChar upper = c.toUpper();
            if (upper != c && toDisk(QString(upper)) != std::string(1, '\0'))
                c = upper;
        }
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
