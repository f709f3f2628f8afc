#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

namespace lumetra {

// A search box: what is typed or pasted takes the postal form the data files
// write names in (text/postal_form.h), and only characters that the data
// files can hold are taken. The key-down handler sees every key before the box
// handles it; Escape goes no further than the box, so it never closes the
// window around it. A failed search shows in red text until the search
// succeeds again.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr);

    std::function<void(int key)> onKeyDown;
    // Whether entering the box by Tab selects its text.
    bool autoSelect = true;

    // Whether the text begins no entry of what is searched.
    bool noMatch() const { return noMatch_; }
    void setNoMatch(bool noMatch);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool noMatch_ = false;
    QColor matchText_; // the text colour while the search succeeds
};

} // namespace lumetra
