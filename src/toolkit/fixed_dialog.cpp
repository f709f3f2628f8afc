/*
 * Makes dialogs with a title bar but no title-bar buttons, which ignore Esc.
 */
#include "toolkit/fixed_dialog.h"

#include <QKeyEvent>

namespace lumetra {

FixedDialog::FixedDialog(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FixedDialog::keyPressEvent(QKeyEvent* event) {
    // Accepting Esc here keeps QDialog from rejecting the dialog.
    if (event->key() == Qt::Key_Escape)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

} // namespace lumetra
