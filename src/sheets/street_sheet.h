#pragma once

#include "sheets/detail_sheet.h"
#include "sheets/sheet_details.h"

class QLabel;
class QLineEdit;

namespace lumetra {

// Shows the street detail sheet of a street over owner, modally, sized for
// pixelsPerInch.
void showStreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner);

// The street detail sheet: every field of a street, with its city and its
// province, shown and printed from the details it is handed.
class StreetSheet : public DetailSheet {
    Q_OBJECT
public:
    StreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner);

protected:
    SheetRows printedRows() const override;

private:
    const StreetDetails details_;
    QLabel* cityCaption_;
    QLineEdit* cityField_;
    QLabel* streetCaption_;
    QLineEdit* designationField_;
    QLineEdit* streetField_;
    QLabel* codeCaption_;
    QLineEdit* codeField_;
    QLabel* officeCaption_;
    QLineEdit* officeField_;
    QLabel* notesCaption_;
    QLineEdit* notesField_;
};

} // namespace lumetra
