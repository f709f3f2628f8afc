#pragma once

#include "sheets/detail_sheet.h"
#include "sheets/sheet_details.h"

class QLabel;
class QLineEdit;

namespace lumetra {

// Shows the locality detail sheet of a locality over owner, modally, sized
// for pixelsPerInch.
void showLocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner);

// The locality detail sheet: every field of a locality, with its province's
// name, shown and printed from the details it is handed.
class LocalitySheet : public DetailSheet {
    Q_OBJECT
public:
    LocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    SheetRows printedRows() const override;

private:
    void onShown();

    const LocalityDetails details_;
    QLabel* nameCaption_;
    QLineEdit* nameField_;
    QLineEdit* secondNameField_;
    QLabel* provinceCaption_;
    QLineEdit* provinceCodeField_;
    QLineEdit* provinceNameField_;
    QLabel* codeCaption_;
    QLineEdit* codeField_;
    QLabel* officeCaption_;
    QLineEdit* officeField_;
    QLabel* notesCaption_;
    QLineEdit* notesField_;
};

} // namespace lumetra
