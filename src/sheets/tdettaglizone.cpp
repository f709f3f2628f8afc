/*
 * Builds the street detail sheet as a silver panel of five captioned rows plus one uncaptioned
 * field, then wires the city field to rewrite its own text in capitals and the Stampa button to
 * print the fields. The last two rows (delivery office and notes) are registered as removable, so
 * the owner can drop them before filling the sheet.
 */
#include "sheets/tdettaglizone.h"

#include "search_ui/disk_text.h"
#include "toolkit/bevel_panel.h"
#include "toolkit/user_action.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumetra {

TDettagliZone::TDettagliZone(int screenPPI, QWidget* owner)
    : DetailSheet({.name = "DettagliZone",
                   .caption = "Dettagli ricerca Vie o Piazze",
                   .width = 457,
                   .height = 257,
                   .panelWidth = 441,
                   .panelHeight = 197,
                   .buttonsTop = 217,
                   .okLeft = 143,
                   .stampaLeft = 239,
                   .boldButtons = false},
                  screenPPI, owner) {
    setColours(this, colours::Silver);
    LCitZon = form_.fittedLabel(Panel1, "LCitZon", "Città", 16, 18, 21, 13);
    ECitZon = form_.field(Panel1, "ECitZon", 64, 15, 177, 20);
    // Setting the capitalised text fires textChanged again, but the second time the text already
    // equals its capitals, so the comparison ends the loop after one rewrite.
    connect(ECitZon, &QLineEdit::textChanged, this, guarded([this](const QString& text) {
                const QString capitals = capitalsOnDisk(text);
                if (text != capitals)
                    ECitZon->setText(capitals);
            }));
    Label2 = form_.fittedLabel(Panel1, "Label2", "Località", 16, 49, 44, 15);
    EViaZon = form_.field(Panel1, "EViaZon", 64, 46, 177, 20);
    ELocZon = form_.field(Panel1, "ELocZon", 64, 70, 361, 20);
    Label1 = form_.fittedLabel(Panel1, "Label1", "C.A.P.", 16, 104, 38, 15);
    ECapZon = form_.field(Panel1, "ECapZon", 64, 101, 65, 20);
    LUffCon = form_.fittedLabel(Panel1, "LUffCon", "Agenzia recapito", 16, 135, 81, 15);
    EUffCon = form_.field(Panel1, "EUffCon", 112, 132, 313, 20);
    LCivZon = form_.fittedLabel(Panel1, "LCivZon", "Note", 16, 166, 41, 15);
    ECivZon = form_.field(Panel1, "ECivZon", 64, 163, 361, 20);
    // Each caption is paired with the field it labels on the same row.
    fitCaptions({{LCitZon, ECitZon},
                 {Label2, EViaZon},
                 {Label1, ECapZon},
                 {LUffCon, EUffCon},
                 {LCivZon, ECivZon}});
    // 31 is the vertical step between these rows: 135 to 166 for the captions, 132 to 163 for the
    // fields.
    setRemovableRows(LUffCon, EUffCon, LCivZon, ECivZon, 31);
    // Tab goes from OK to Stampa.
    setTabOrder(OKButton, Stampa);
    connect(Stampa, &QPushButton::clicked, this, guarded([this] { StampaClick(); }));
}

void TDettagliZone::StampaClick() {
    // The printed order differs from the screen's: notes come before the postal code and the
    // delivery office. ELocZon has no caption on screen, so it prints with an empty one.
    print({{{"Città :", ECitZon->text()},
            {"Località :", EViaZon->text()},
            {QString(), ELocZon->text()},
            {"Note :", ECivZon->text()},
            {"C.A.P. :", ECapZon->text()},
            {"Agenzia recapito :", EUffCon->text()}}});
}

} // namespace lumetra
