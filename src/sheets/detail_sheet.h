#pragma once

#include "search_ui/form_builder.h"
#include "sheets/print_layout.h"
#include "toolkit/fixed_dialog.h"
#include "toolkit/printing.h"

#include <QList>

#include <initializer_list>

class QLineEdit;
class QPushButton;

namespace lumetra {

class BevelPanel;

// What the two detail sheets share: a dialog frame without title-bar buttons
// that Esc does not close, centred on the screen when shown; the panel that
// holds the fields, with "Esci" and "Stampa" below it; the removal of the
// empty delivery-office and notes rows; the one-page print.
class DetailSheet : public FixedDialog {
    Q_OBJECT
protected:
    // The geometry is at 96 pixels per inch and scaled to pixelsPerInch: the
    // client area, the panel's size (at (8, 8)), the buttons' top and the
    // left edges of "Esci" and "Stampa" (both 76 × 28), and the panel's right
    // margin, where its longest fields end.
    struct Frame {
        const char* name;
        const char* caption;
        int width, height;
        int panelWidth, panelHeight;
        int buttonsTop, closeLeft, printLeft;
        bool boldButtons;
        int marginRight;
    };
    DetailSheet(const Frame& frame, int pixelsPerInch, QWidget* owner);

    // A field of the panel from (x, y), h high, that runs to the panel's
    // right margin: however the screen's resolution rounds its left edge,
    // every such field ends at the same pixel.
    QLineEdit* marginField(const char* name, int x, int y, int h);

    // A caption and the field it names.
    struct CaptionedField {
        const QWidget* caption;
        const QWidget* field;
    };
    // Moves every field of the panel right by what the widest caption needs
    // to end clear of its field, the same for every row, so that the fields
    // stay aligned; a field that reaches the panel's right margin
    // (marginField) keeps its right edge. Nothing moves when every caption
    // fits.
    void fitCaptions(std::initializer_list<CaptionedField> rows);

    // The rows removeEmptyRows takes off, and their distance in pixels.
    void setRemovableRows(QWidget* officeLabel, QWidget* officeField, QWidget* notesLabel,
                          QWidget* notesField, int rowStep);
    // Removes the delivery-office row, the notes row or both when their texts
    // are empty: the sheet and its panel get shorter and the buttons move up
    // by the rows' distance in pixels, as it is, whatever the screen's
    // resolution.
    void removeEmptyRows(const QString& office, const QString& notes);

    // Widens each field whose text the running style would cut, by what the
    // text needs, up to the panel's right margin or the next field of its
    // row: the design's widths leave some styles no room for "VEDI NOTE".
    void fitFieldTexts();

    // What "Stampa" prints: the rows of the details the sheet was handed.
    virtual SheetRows printedRows() const = 0;

    // The owner's window is active again as soon as the sheet closes.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

    const FormBuilder form_;
    BevelPanel* fieldsPanel_;  // "Panel1"
    QPushButton* closeButton_; // "OKButton", "&Esci"
    QPushButton* printButton_; // "Stampa"

private:
    // Shows the print dialog; unless it is cancelled, prints the sheet on the
    // printer chosen in it. A printer failure is reported and leaves the sheet
    // as it is.
    void onPrintClicked();

    PrintDialog printDialog_;
    int marginRight_;                // in pixels, within the panel
    QList<QLineEdit*> marginFields_; // the fields that end there
    QWidget* officeLabel_ = nullptr;
    QWidget* officeField_ = nullptr;
    QWidget* notesLabel_ = nullptr;
    QWidget* notesField_ = nullptr;
    int rowStep_ = 0;
};

} // namespace lumetra
