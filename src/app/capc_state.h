#pragma once

#include "locality/locality_files.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace lumetra {

// The main window's state for the whole run of the program: created by the
// program entry before the window and handed to it, so that each test can
// start from fresh state.
struct CapcState {
    explicit CapcState(QString exeDir) : ExeDir(std::move(exeDir)) {}

    QString ExeDir;      // the program's folder, without the trailing '/'
    int VisibleRows = 8; // rows of the result window
    int TopRecord = 0;   // read position in the active ordering
    QString SearchMode = "localita";
    int KeyLen = 3;
    int RecordCount = 0; // entries in the active ordering
    QString LastSearchText;
    QString SearchKey;
    int ScreenPPI = 96;
    bool HasProvinces = false;
    int SavedRow = 0;    // the grid row the thumb was last synchronised with
    int KeyPosition = 0; // the position value the grid keys pass to the scroll operation

    // The active mode's prefix index (Windows-1252 keys, 1-based run starts).
    std::vector<std::string> IndexKeys;
    std::vector<int> IndexStarts;
    bool IndexAscending = false; // the keys ascend, as a sound index's do
    // Per row of the result window: the locality's Rec, Bil and Note.
    QStringList RowRec, RowBil, RowNote;
    // The province table, in file order.
    QStringList ProvinceCodes, ProvinceNames;

    LocalityFiles files;

    // A data file of the program's folder, named through the folder's path:
    // once a rebuild has exchanged the folder for a new one, the path leads
    // into the new folder, where the working folder is still the old one.
    std::string dataPath(const char* file) const { return (ExeDir + '/' + file).toStdString(); }
};

} // namespace lumetra
