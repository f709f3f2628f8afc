#pragma once

#include "common/record_file.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace lumetra {

// The street window's state for the whole run of the program: it outlives
// every street window, and so do the chosen city's open files.
struct ZonecState {
    int StreetVisibleRows = 7;
    int StreetTopRecord = 0;
    int StreetCount = 0;
    bool HasCivici = false;
    // The chosen city's index (Windows-1252 keys, 1-based run starts).
    std::vector<std::string> StreetKeys;
    std::vector<int> StreetStarts;
    bool StreetKeysAscending = false; // the keys ascend, as a sound index's do
    QString LastStreetText;
    QString StreetSearchKey;
    int StreetSavedRow = 0;
    int StreetKeyPosition = 0; // the position value the grid keys pass to the scroll operation
    // Per row of the result window.
    QStringList StreetRowPv, StreetRowCap, StreetRowUff, StreetRowCiv;

    // The chosen city's files.
    RecordFile streets;
    RecordFile index;
    RecordFile civici;

    // Whether one of the chosen city's files has been written over since it
    // was opened.
    bool cityChanged() const { return streets.changed() || index.changed() || civici.changed(); }
};

} // namespace lumetra
