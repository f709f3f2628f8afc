#include "sheets/detail_sheet.h"

#include "sheets/row_removal.h"
#include "toolkit/application.h"
#include "toolkit/bevel_panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <stdexcept>

namespace lumetra {

DetailSheet::DetailSheet(const Frame& frame, int pixelsPerInch, QWidget* owner)
    : FixedDialog(owner), PrintDialog1(this), form_(pixelsPerInch) {
    setObjectName(frame.name);
    setWindowTitle(frame.caption);
    setFixedSize(form_.scaled(frame.width), form_.scaled(frame.height));
    setFont(form_.font(11));
    Panel1 = form_.bevelPanel(this, "Panel1", 8, 8, frame.panelWidth, frame.panelHeight);
    OKButton = form_.button(this, "OKButton", "&Esci", frame.boldButtons, frame.okLeft,
                            frame.buttonsTop, 76, 28);
    Stampa = form_.button(this, "Stampa", "&Stampa", frame.boldButtons, frame.stampaLeft,
                          frame.buttonsTop, 76, 28);
    Stampa->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void DetailSheet::fitCaptions(std::initializer_list<CaptionedField> rows) {
    const int gap = form_.scaled(6);
    int shift = 0;
    for (const CaptionedField& row : rows)
        shift = std::max(shift, row.caption->geometry().right() + 1 + gap - row.field->x());
    if (shift == 0)
        return;
    const QList<QLineEdit*> fields = Panel1->findChildren<QLineEdit*>();
    int margin = 0;
    for (const QLineEdit* field : fields)
        margin = std::max(margin, field->geometry().right());
    for (QLineEdit* field : fields) {
        const QRect place = field->geometry();
        if (place.right() == margin)
            field->setGeometry(place.adjusted(shift, 0, 0, 0));
        else
            field->move(place.x() + shift, place.y());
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
    const RowRemoval removal = rowRemoval(office.isEmpty(), notes.isEmpty(), rowStep_);
    if (removal.hideNotes) {
        notesField_->hide();
        notesLabel_->hide();
    }
    if (removal.hideOffice) {
        officeField_->hide();
        officeLabel_->hide();
    }
    for (QWidget* control : {notesField_, notesLabel_})
        control->move(control->x(), control->y() - removal.notesUp);
    setFixedHeight(height() - removal.shrink);
    Panel1->resize(Panel1->width(), Panel1->height() - removal.shrink);
    for (QWidget* button : {OKButton, Stampa})
        button->move(button->x(), button->y() - removal.shrink);
}

void DetailSheet::print(const SheetRows& rows) {
    const std::unique_ptr<Printer> printer = PrintDialog1.execute();
    if (!printer)
        return;
    printer->print("Stampa C.A.P.", printLayout(rows, printer->page()));
}

void DetailSheet::done(int result) {
    QDialog::done(result);
    if (parentWidget())
        Application::instance()->activateAtOnce(parentWidget()->window());
}

void DetailSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(this);
}

const QString& rowEntry(const QStringList& list, int row) {
    if (row < 0 || row >= list.size())
        throw std::out_of_range("Indice di lista fuori dai limiti (" + std::to_string(row) + ")");
    return list[row];
}

} // namespace lumetra
