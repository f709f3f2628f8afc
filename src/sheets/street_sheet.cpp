/*
 * Builds and shows the street sheet from a StreetDetails. The constructor lays out the fields on a
 * silver background, aligns them to the captions and drops the empty office and notes rows, then
 * fills in every text at once. Without its own show handling, the fields show the details as they
 * are, and an empty code stays empty. Printing reads the stored details, so hidden rows are
 * printed too.
 */
#include "sheets/street_sheet.h"

#include "toolkit/bevel_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumetra {

void showStreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner) {
    StreetSheet sheet(details, pixelsPerInch, owner);
    sheet.exec();
}

// The controls, each under the name by which the scenario driver, the tests
// and the help know it.
StreetSheet::StreetSheet(const StreetDetails& details, int pixelsPerInch, QWidget* owner)
    : DetailSheet({.name = "DettagliZone",
                   .caption = "Dettagli ricerca Vie o Piazze",
                   .width = 457,
                   .height = 257,
                   .panelWidth = 441,
                   .panelHeight = 197,
                   .buttonsTop = 217,
                   .closeLeft = 143,
                   .printLeft = 239,
                   .boldButtons = false,
                   .marginRight = 425},
                  pixelsPerInch, owner),
      details_(details) {
    setColours(this, colours::Silver);
    QWidget* panel = fieldsPanel_;
    cityCaption_ = form_.fittedLabel(panel, "LCitZon", "Città", 16, 18, 21, 13);
    // The city and designation fields keep a fixed width of 177; only the street, office and notes
    // fields run to the 425 margin.
    cityField_ = form_.field(panel, "ECitZon", 64, 15, 177, 20);
    streetCaption_ = form_.fittedLabel(panel, "Label2", "Località", 16, 49, 44, 15);
    designationField_ = form_.field(panel, "EViaZon", 64, 46, 177, 20);
    // The street field has no caption, and it shares the "Località" row label with the designation
    // field above it.
    streetField_ = marginField("ELocZon", 64, 70, 20);
    codeCaption_ = form_.fittedLabel(panel, "Label1", "C.A.P.", 16, 104, 38, 15);
    codeField_ = form_.field(panel, "ECapZon", 64, 101, 65, 20);
    officeCaption_ = form_.fittedLabel(panel, "LUffCon", "Agenzia recapito", 16, 135, 81, 15);
    officeField_ = marginField("EUffCon", 112, 132, 20);
    notesCaption_ = form_.fittedLabel(panel, "LCivZon", "Note", 16, 166, 41, 15);
    notesField_ = marginField("ECivZon", 64, 163, 20);
    fitCaptions({{cityCaption_, cityField_},
                 {streetCaption_, designationField_},
                 {codeCaption_, codeField_},
                 {officeCaption_, officeField_},
                 {notesCaption_, notesField_}});
    // 31 is the distance between the office row at 132 and the notes row at 163.
    setRemovableRows(officeCaption_, officeField_, notesCaption_, notesField_, 31);
    cityCaption_->setBuddy(cityField_);
    streetCaption_->setBuddy(designationField_);
    streetField_->setAccessibleName("Via o piazza");
    codeCaption_->setBuddy(codeField_);
    officeCaption_->setBuddy(officeField_);
    notesCaption_->setBuddy(notesField_);
    // Tab goes from "Esci" to "Stampa" here, the opposite of the locality sheet.
    setTabOrder(closeButton_, printButton_);

    // Rows are removed before the texts are set; removal depends only on the strings it is handed.
    removeEmptyRows(details.office, details.notes);
    cityField_->setText(shownCity(details));
    designationField_->setText(details.designation);
    streetField_->setText(details.street);
    notesField_->setText(details.notes);
    codeField_->setText(details.code);
    officeField_->setText(details.office);
}

SheetRows StreetSheet::printedRows() const {
    return sheetRows(details_);
}

} // namespace lumetra
