#pragma once

#include "sheets/detail_sheet.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace lumetra {

// What the street sheet shows of a row of the street window's grid.
struct StreetDetails {
    QString city; // as the city list shows it
    QString province;
    QString designation; // the urban designation
    QString street;
    QString code;   // the postal code
    QString office; // the delivery office
    QString notes;  // the civic-numbers text
};

// Shows the street detail sheet of a street over owner, modally, sized for
// pixelsPerInch.
void showStreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner);

// The street detail sheet: every field of a street, with its city and its
// province.
class StreetSheet : public DetailSheet {
    Q_OBJECT
public:
    StreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner);

protected:
    SheetRows printedRows() const override;

private:
    QLabel* cityCaption_;
    QLineEdit* cityField_; // shows its text in capitals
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
