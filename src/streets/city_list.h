#pragma once

#include <QComboBox>

namespace lumetra {

// The street window's city list. Tab reaches it; the keys that choose an
// entry of the closed list (the arrows, Home, End, a letter) choose a city as
// a click does, and the list keeps the keyboard for the next key.
class CityList : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Whether the choice being handled comes from a key of the closed list.
    bool choosingByKey() const { return choosingByKey_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool choosingByKey_ = false;
};

} // namespace lumetra
