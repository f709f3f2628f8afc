#pragma once

#include <QDialog>

namespace lumetra {

// A dialog window of fixed design: a caption with no title-bar buttons, and
// Esc does not close it (only its own buttons do).
class FixedDialog : public QDialog {
public:
    explicit FixedDialog(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lumetra
