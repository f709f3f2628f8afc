#pragma once

#include "support/program_dir.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace lumetra::test {

// Localities for the sheets: ALFA with delivery office and notes, BETA with
// the office only, GAMMA with notes only, DELTA with neither; EPSILON without
// a province code, ETA with one the province table lacks, IOTA with a second
// name line, KAPPA without a postal code.
Rows sheetLocalities();
// The province table of those localities; BB twice, the later entry named
// "Beta Nuova", an entry without a code, and no ZZ.
Rows sheetProvinces();

// A program folder with the sheets' localities (and the given cities'
// streets) whose cap.pv is sheetProvinces() as it stands: a table the data
// builder would refuse.
class SheetDir : public ProgramDir {
public:
    explicit SheetDir(const std::map<std::string, Rows>& zone = {});
};
// La Spezia's streets, in their order: PIAZZA VERDI (notes, no office), VIA
// CHIODO (office and notes), VIA DEL CANALE (no postal code), VIA FIUME (no
// province code), VIA PRIONE (office, no notes), ... VIALE AMENDOLA (neither).
Rows speziaStreets();
// Where La Spezia is in the city list.
inline constexpr int kSpezia = 9;

// The script that opens the sheet of the first row found by typing text in
// the main window.
QString openLocality(const QString& text);
// The script that opens the sheet of the first street found by typing text
// in La Spezia.
QString openStreet(const QString& text);

// The sheet in a state; empty when none is open.
QJsonObject sheetOf(const QJsonObject& state);

// A control of a sheet where it should be, relative to its parent.
struct Place {
    const char* name;
    int left, top, width, height;
    bool visible;
};
// Checks the position, size and visibility of each control. The labels (their
// names begin with L) may be larger, as their captions need in the running
// font; the fields (their names begin with E) may stand further right, all by
// the same distance, where a caption needs the room, keeping their width or
// their right edge.
void expectPlaces(const QJsonObject& sheet, const std::vector<Place>& places);

// A control's text.
QString textOf(const QJsonObject& sheet, const char* name);

} // namespace lumetra::test
