#pragma once

#include <QLineEdit>

#include <functional>

namespace lumetra {

// A search box: letters become capitals as they are typed or pasted, and only
// characters that the data files can hold are taken. The key-down handler
// sees every key before the box handles it; Escape goes no further than
// the box, so it never closes the window around it.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr);

    std::function<void(int key)> onKeyDown;
    // Whether entering the box by Tab selects its text.
    bool autoSelect = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace lumetra
