/*
 * Builds and shows the locality sheet from a LocalityDetails. The constructor lays out the fields,
 * aligns them to the captions and drops the empty office and notes rows, then fills in the texts.
 * When the sheet is shown, onShown hides the second-name and province controls that have no data.
 * It also puts "VEDI NOTE" or the postal code in the code field and sets the province name, and it
 * does this before DetailSheet fits the fields to their texts. Printing reads the stored details,
 * not the fields.
 */
#include "sheets/locality_sheet.h"

#include "toolkit/bevel_panel.h"
#include "toolkit/user_action.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace lumetra {

void showLocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner) {
    // The sheet lives on the stack; exec blocks until it closes and returns nothing to the caller.
    LocalitySheet sheet(details, pixelsPerInch, owner);
    sheet.exec();
}

// The controls, each under the name by which the scenario driver, the tests
// and the help know it.
LocalitySheet::LocalitySheet(const LocalityDetails& details, int pixelsPerInch, QWidget* owner)
    : DetailSheet({.name = "Dettagli",
                   .caption = "Dettagli Lumetra",
                   .width = 396,
                   .height = 225,
                   .panelWidth = 380,
                   .panelHeight = 170,
                   .buttonsTop = 188,
                   .closeLeft = 116,
                   .printLeft = 204,
                   .boldButtons = true,
                   .marginRight = 369},
                  pixelsPerInch, owner),
      details_(details) {
    QWidget* panel = fieldsPanel_;
    nameCaption_ = form_.fittedLabel(panel, "LLoc", "Località", 10, 18, 63, 15);
    // The name, second-name, office and notes fields all end at the 369 margin, so at any
    // resolution they share a right edge.
    nameField_ = marginField("ELoc", 64, 16, 18);
    secondNameField_ = marginField("EBil", 64, 40, 18);
    provinceCaption_ = form_.fittedLabel(panel, "LPv", "Provincia", 8, 66, 44, 16);
    provinceCodeField_ = form_.field(panel, "EPv", 64, 64, 33, 18);
    provinceNameField_ = form_.field(panel, "EPro", 112, 64, 193, 18);
    codeCaption_ = form_.fittedLabel(panel, "LCap", "C.A.P.", 8, 90, 30, 16);
    codeField_ = form_.field(panel, "ECap", 64, 88, 65, 18);
    officeCaption_ = form_.fittedLabel(panel, "LRec", "Agenzia recapito", 8, 114, 81, 15);
    officeField_ = marginField("ERec", 96, 112, 18);
    notesCaption_ = form_.fittedLabel(panel, "LNot", "Note", 8, 138, 23, 13);
    notesField_ = marginField("ENot", 64, 136, 18);
    // The second-name and province-name fields have no row of their own here, but fitCaptions
    // shifts them too, because it moves every field of the panel.
    fitCaptions({{nameCaption_, nameField_},
                 {provinceCaption_, provinceCodeField_},
                 {codeCaption_, codeField_},
                 {officeCaption_, officeField_},
                 {notesCaption_, notesField_}});
    // 24 is the distance between the office row at 112 and the notes row at 136.
    setRemovableRows(officeCaption_, officeField_, notesCaption_, notesField_, 24);
    nameCaption_->setBuddy(nameField_);
    secondNameField_->setAccessibleName("Secondo nome");
    provinceCaption_->setBuddy(provinceCodeField_);
    provinceNameField_->setAccessibleName("Nome della provincia");
    codeCaption_->setBuddy(codeField_);
    officeCaption_->setBuddy(officeField_);
    notesCaption_->setBuddy(notesField_);
    // Tab goes from "Stampa" to "Esci" in this sheet.
    setTabOrder(printButton_, closeButton_);

    // If only the office is empty, the notes row takes the office's place and the sheet becomes 24
    // pixels shorter; if both are empty, it becomes 48 pixels shorter.
    removeEmptyRows(details.office, details.notes);
    nameField_->setText(details.name);
    provinceCodeField_->setText(details.provinceCode);
    codeField_->setText(details.code);
    secondNameField_->setText(details.secondName);
    officeField_->setText(details.office);
    notesField_->setText(details.notes);
}

// The sheet's own show handling comes first, so that the fields are fitted
// to the texts it leaves.
void LocalitySheet::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        runHandler([this] { onShown(); });
    DetailSheet::showEvent(event);
}

void LocalitySheet::onShown() {
    secondNameField_->setVisible(!details_.secondName.isEmpty());
    const bool province = !details_.provinceCode.isEmpty();
    provinceCaption_->setVisible(province);
    provinceCodeField_->setVisible(province);
    // The province name needs both a province code and the province table; without the table, only
    // the code shows.
    provinceNameField_->setVisible(province && details_.hasProvinceTable);
    // The code field's text is replaced on show, so an empty code appears as "VEDI NOTE" before
    // fitFieldTexts measures it.
    codeField_->setText(shownCode(details_));
    provinceNameField_->setText(details_.provinceName);
}

SheetRows LocalitySheet::printedRows() const {
    // Built from details_, so hidden rows and the removed office and notes rows are printed all
    // the same.
    return sheetRows(details_);
}

} // namespace lumetra
