#pragma once

#include "sheets/detail_sheet.h"

#include <QString>

class QLabel;
class QLineEdit;

namespace lumetra {

// What the locality sheet shows of a row of the main window's grid.
struct LocalityDetails {
    QString name;
    QString secondName;
    QString provinceCode;
    QString provinceName;          // from the province table; empty when it has none
    bool hasProvinceTable = false; // cap.pv was there: else no name is shown
    QString code;                  // the postal code; empty for a locality with several
    QString office;                // the delivery office
    QString notes;
};

// Shows the locality detail sheet of a locality over owner, modally, sized
// for pixelsPerInch.
void showLocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner);

// The locality detail sheet: every field of a locality, with its province's
// name.
class LocalitySheet : public DetailSheet {
    Q_OBJECT
public:
    LocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    SheetRows printedRows() const override;

private:
    void onShown();

    bool hasProvinceTable_;
    QString provinceName_;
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
