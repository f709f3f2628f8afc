/*
 * Builds the frame that both detail sheets share and fits its layout to the running screen and
 * style. The constructor scales the frame and makes the panel and the two buttons. A subclass then
 * adds its fields, using marginField for those that run to the right margin, and calls
 * fitCaptions. It must call setRemovableRows before removeEmptyRows, because the latter uses the
 * pointers the former stores. When the program itself shows the sheet, fitFieldTexts widens any
 * cut field before the sheet is centred, and "Stampa" prints the rows the subclass returns from
 * printedRows.
 */
#include "sheets/detail_sheet.h"

#include "sheets/row_removal.h"
#include "toolkit/application.h"
#include "toolkit/bevel_panel.h"
#include "toolkit/field_text.h"
#include "toolkit/user_action.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace lumetra {

DetailSheet::DetailSheet(const Frame& frame, int pixelsPerInch, QWidget* owner)
    : FixedDialog(owner), form_(pixelsPerInch), printDialog_(this),
      marginRight_(form_.scaled(frame.marginRight)) {
    setObjectName(frame.name);
    setWindowTitle(frame.caption);
    setFixedSize(form_.scaled(frame.width), form_.scaled(frame.height));
    setFont(form_.font(11));
    fieldsPanel_ = form_.bevelPanel(this, "Panel1", 8, 8, frame.panelWidth, frame.panelHeight);
    closeButton_ = form_.button(this, "OKButton", "&Esci", frame.boldButtons, frame.closeLeft,
                                frame.buttonsTop, 76, 28);
    printButton_ = form_.button(this, "Stampa", "&Stampa", frame.boldButtons, frame.printLeft,
                                frame.buttonsTop, 76, 28);
    // Enter anywhere in the sheet presses "Stampa", while the keyboard focus starts on "Esci".
    printButton_->setDefault(true);
    closeButton_->setFocus();
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(printButton_, &QPushButton::clicked, this, guarded([this] { onPrintClicked(); }));
}

QLineEdit* DetailSheet::marginField(const char* name, int x, int y, int h) {
    QLineEdit* field = form_.field(fieldsPanel_, name, x, y, 0, h);
    // The field's last pixel is at marginRight_ - 1 whatever left edge form_.field gave it; at 96
    // pixels per inch, with a margin of 369 and x = 64, the width is 369 - 64 = 305.
    field->resize(marginRight_ - field->x(), field->height());
    // Recorded so that fitCaptions moves only the left edge of these fields and keeps them ending
    // at the margin.
    marginFields_.append(field);
    return field;
}

void DetailSheet::fitCaptions(std::initializer_list<CaptionedField> rows) {
    const int gap = form_.scaled(6);
    int shift = 0;
    // right() is a caption's last pixel, so right() + 1 + gap is where its field must start at the
    // least. For example, a caption from 8 that is 90 wide ends at 97; with a gap of 6 its field
    // at 96 needs 98 + 6 - 96 = 8 pixels more.
    for (const CaptionedField& row : rows)
        shift = std::max(shift, row.caption->geometry().right() + 1 + gap - row.field->x());
    // shift starts at 0, so captions that already end clear of their fields never produce a
    // leftward move.
    if (shift == 0)
        return;
    // findChildren takes every line edit of the panel, captioned or not, so fields without a
    // caption of their own stay aligned with the rest.
    for (QLineEdit* field : fieldsPanel_->findChildren<QLineEdit*>()) {
        const QRect place = field->geometry();
        if (marginFields_.contains(field))
            field->setGeometry(place.adjusted(shift, 0, 0, 0));
        else
            field->move(place.x() + shift, place.y());
    }
}

void DetailSheet::fitFieldTexts() {
    const QList<QLineEdit*> fields = fieldsPanel_->findChildren<QLineEdit*>();
    int margin = 0;
    for (const QLineEdit* field : fields)
        margin = std::max(margin, field->geometry().right());
    const int gap = form_.scaled(6);
    for (QLineEdit* field : fields) {
        const int missing = fieldTextOverflow(field);
        if (missing == 0)
            continue;
        int right = margin;
        for (const QLineEdit* other : fields) {
            // Two fields share a row when their vertical spans overlap, even if their tops differ
            // by a pixel or two.
            const bool sameRow =
                other->y() < field->geometry().bottom() && other->geometry().bottom() > field->y();
            if (other != field && sameRow && other->x() > field->x())
                right = std::min(right, other->x() - gap);
        }
        // right is a last pixel, hence the + 1. For example, a province-code field at 64 that is
        // 33 wide, with a neighbour at 112 and a gap of 6, can grow to at most 106 - 64 + 1 = 43.
        field->resize(std::min(field->width() + missing, right - field->x() + 1), field->height());
    }
}

void DetailSheet::setRemovableRows(QWidget* officeLabel, QWidget* officeField, QWidget* notesLabel,
                                   QWidget* notesField, int rowStep) {
    officeLabel_ = officeLabel;
    officeField_ = officeField;
    notesLabel_ = notesLabel;
    notesField_ = notesField;
    rowStep_ = rowStep;
}

void DetailSheet::removeEmptyRows(const QString& office, const QString& notes) {
    // rowStep is used unscaled, so the removed rows take off the same number of pixels at every
    // resolution.
    const RowRemoval removal = rowRemoval(office.isEmpty(), notes.isEmpty(), rowStep_);
    if (removal.hideNotes) {
        notesField_->hide();
        notesLabel_->hide();
    }
    if (removal.hideOffice) {
        officeField_->hide();
        officeLabel_->hide();
    }
    // notesUp is 0 unless only the office is empty, so the notes row stays where it is in every
    // other case.
    for (QWidget* control : {notesField_, notesLabel_})
        control->move(control->x(), control->y() - removal.notesUp);
    // shrink is applied equally to the dialog's fixed height, to the panel and to the buttons'
    // tops, which keeps the space below the panel unchanged.
    setFixedHeight(height() - removal.shrink);
    fieldsPanel_->resize(fieldsPanel_->width(), fieldsPanel_->height() - removal.shrink);
    for (QWidget* button : {closeButton_, printButton_})
        button->move(button->x(), button->y() - removal.shrink);
}

void DetailSheet::onPrintClicked() {
    const std::unique_ptr<Printer> printer = printDialog_.execute();
    // execute returns no printer when the print dialog is cancelled, and then nothing is printed.
    if (!printer)
        return;
    printer->print("Stampa C.A.P.", printLayout(printedRows(), printer->page()));
}

void DetailSheet::done(int result) {
    QDialog::done(result);
    // With no owner there is nothing to reactivate; otherwise the owner's top-level window is
    // activated.
    if (parentWidget())
        Application::instance()->activateAtOnce(parentWidget()->window());
}

void DetailSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that come from the window system, such as a restore, are skipped, so only the
    // program's own show fits the fields and centres the sheet.
    if (event->spontaneous())
        return;
    // The style has polished the fields by now.
    fitFieldTexts();
    centreOnScreen(this);
}

} // namespace lumetra
