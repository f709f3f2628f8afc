/*
 * Builds a locality sheet that its caller fills in field by field before calling exec. On show,
 * FormShow reads the fields back to decide which ones to hide, puts "VEDI NOTE" in an empty code
 * field and looks up the province name by code prefix. "Stampa" prints the fields' current texts,
 * so what is printed is what FormShow left.
 */
#include "sheets/tdettagli.h"

#include "app/capc_state.h"
#include "toolkit/bevel_panel.h"
#include "toolkit/user_action.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace lumetra {

TDettagli::TDettagli(const CapcState& state, QWidget* owner)
    : DetailSheet({.name = "Dettagli",
                   .caption = "Dettagli Lumetra",
                   .width = 396,
                   .height = 225,
                   .panelWidth = 380,
                   .panelHeight = 170,
                   .buttonsTop = 188,
                   .okLeft = 116,
                   .stampaLeft = 204,
                   .boldButtons = true},
                  state.ScreenPPI, owner),
      s_(state) {
    LLoc = form_.fittedLabel(Panel1, "LLoc", "Località", 10, 18, 63, 15);
    // ELoc, EBil, ERec and ENot all end at 369, for example 64 + 305 and 96 + 273; they are not
    // margin fields, so fitCaptions moves them whole.
    ELoc = form_.field(Panel1, "ELoc", 64, 16, 305, 18);
    EBil = form_.field(Panel1, "EBil", 64, 40, 305, 18);
    LPv = form_.fittedLabel(Panel1, "LPv", "Provincia", 8, 66, 44, 16);
    EPv = form_.field(Panel1, "EPv", 64, 64, 33, 18);
    EPro = form_.field(Panel1, "EPro", 112, 64, 193, 18);
    LCap = form_.fittedLabel(Panel1, "LCap", "C.A.P.", 8, 90, 30, 16);
    ECap = form_.field(Panel1, "ECap", 64, 88, 65, 18);
    LRec = form_.fittedLabel(Panel1, "LRec", "Agenzia recapito", 8, 114, 81, 15);
    ERec = form_.field(Panel1, "ERec", 96, 112, 273, 18);
    LNot = form_.fittedLabel(Panel1, "LNot", "Note", 8, 138, 23, 13);
    ENot = form_.field(Panel1, "ENot", 64, 136, 305, 18);
    fitCaptions({{LLoc, ELoc}, {LPv, EPv}, {LCap, ECap}, {LRec, ERec}, {LNot, ENot}});
    // 24 is the distance between the ERec row at 112 and the ENot row at 136.
    setRemovableRows(LRec, ERec, LNot, ENot, 24);
    setTabOrder(Stampa, OKButton);
    connect(Stampa, &QPushButton::clicked, this, guarded([this] { StampaClick(); }));
}

void TDettagli::showEvent(QShowEvent* event) {
    // DetailSheet's fitting and centring run before FormShow, so they see the texts as the caller
    // set them.
    DetailSheet::showEvent(event);
    if (!event->spontaneous())
        runHandler([this] { FormShow(); });
}

void TDettagli::FormShow() {
    // EBil is hidden when its text is empty, and LPv, EPv and EPro are hidden when EPv is empty;
    // EPro also needs s_.HasProvinces.
    EBil->setVisible(!EBil->text().isEmpty());
    const QString code = EPv->text();
    LPv->setVisible(!code.isEmpty());
    EPv->setVisible(!code.isEmpty());
    EPro->setVisible(!code.isEmpty() && s_.HasProvinces);
    if (ECap->text().isEmpty())
        ECap->setText("VEDI NOTE");
    // Every entry is tested: the last one whose code begins with the text wins.
    for (int i = 0; i < s_.ProvinceCodes.size(); ++i)
        if (!code.isEmpty() && s_.ProvinceCodes[i].startsWith(code))
            EPro->setText(s_.ProvinceNames[i]);
}

// Each row is read from the fields as they are at the click, hidden ones included.
void TDettagli::StampaClick() {
    print({{{"Località :", ELoc->text()},
            {QString(), EBil->text()},
            {"Provincia :", EPro->text() + "   " + EPv->text()},
            {"C.A.P. :", ECap->text()},
            {"Agenzia recapito :", ERec->text()},
            {"Note :", ENot->text()}}});
}

} // namespace lumetra
