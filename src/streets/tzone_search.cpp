// The street window's search: choosing a city and finding a street.
#include "search_ui/result_grid.h"
#include "streets/tzone.h"

#include "common/io_error.h"
#include "common/prefix_index.h"
#include "common/records.h"
#include "common/street_row.h"
#include "common/zone_cities.h"
#include "search_ui/disk_text.h"
#include "search_ui/search_box.h"
#include "streets/zonec_state.h"
#include "toolkit/messages.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace lumetra {
namespace {

const char* const kCaption = "Ricerca Vie e/o Piazze";

const char* const kCityChanged =
    "I file dello stradario sono stati cambiati mentre Lumetra era aperto.\rLumetra li ha "
    "riaperti: la ricerca riparte dall'inizio.";

// The characters of a street name that make its key.
constexpr int kStreetKeyLen = 3;

void openOrFail(RecordFile& file, const std::string& path, int recordSize) {
    if (!file.open(path, recordSize))
        throw IoError(path, "impossibile aprire il file");
}

} // namespace

void TZone::hideSearch() {
    // The keyboard stays with the city list, not with a control being hidden.
    ComboBox1->setFocus();
    arrange(false);
    LCapGen->hide();
    ECapGen->hide();
    CercaZona->hide();
    Label1->hide();
    CercaZona->clear();
    Panel2->hide();
}

void TZone::clearRows() {
    grid_->empty();
    s_.StreetRowPv.clear();
    s_.StreetRowCap.clear();
    s_.StreetRowUff.clear();
    s_.StreetRowCiv.clear();
}

void TZone::readRow(int row, int rowCount) {
    StreetRow street = ReadStreetRow(s_.streets, s_.civici, s_.HasCivici);
    s_.StreetRowPv << fromDisk(street.Pv);
    s_.StreetRowCap << fromDisk(street.Cap);
    s_.StreetRowUff << fromDisk(street.Uff);
    s_.StreetRowCiv << fromDisk(street.Civ);
    StringGrid2->setRowCount(rowCount);
    StringGrid2->setCell(0, row, fromDisk(street.Via));
    StringGrid2->setCell(1, row, fromDisk(street.Denom));
}

void TZone::ComboBox1Change() {
    int i = ComboBox1->currentIndex();
    if (i < 0 || i >= int(ZoneCities.size()))
        return;
    s_.StreetSavedRow = 0;
    s_.StreetKeys.clear();
    s_.StreetStarts.clear();
    const ZoneCity& city = ZoneCities[i];
    ECapGen->setText(city.cap);
    StreetPaths paths = streetPaths(exeDir_.toStdString(), city.base);
    QString streetsPath = QString::fromStdString(paths.streets);
    QString indexPath = QString::fromStdString(paths.index);
    QString civiciPath = QString::fromStdString(paths.civici);

    if (!QFileInfo::exists(streetsPath) || !QFileInfo::exists(indexPath)) {
        showMessage(kCaption,
                    "Il file " + streetsPath + "\r" + "o il file " + indexPath + "\r" +
                        "è mancante !",
                    MessageIcon::Stop);
        hideSearch();
        return;
    }
    s_.HasCivici = QFileInfo::exists(civiciPath);
    if (!s_.HasCivici)
        showMessage(kCaption,
                    "Il file " + civiciPath + "\r" + "è mancante !" + "\r" +
                        "Non verranno visualizzati i numeri civici e le note.",
                    MessageIcon::Stop);
    try {
        openCity(paths);
    } catch (const IoError&) {
        // A city that cannot be read is shown as a refused one.
        closeCity();
        hideSearch();
        throw;
    }

    arrange(true);
    LCapGen->show();
    ECapGen->show();
    CercaZona->show();
    Label1->show();
    CercaZona->clear();
    Panel2->show();
    CercaZona->setFocus();
}

void TZone::closeCity() {
    s_.streets.close();
    s_.index.close();
    s_.civici.close();
    s_.StreetCount = 0;
    clearRows();
}

bool TZone::reopenChangedCity() {
    if (!s_.cityChanged())
        return false;
    // Nothing more is read from the files written over, also when the city
    // is now refused.
    closeCity();
    ComboBox1Change();
    showMessage(kCaption, kCityChanged, MessageIcon::Information);
    return true;
}

void TZone::openCity(const StreetPaths& paths) {
    openOrFail(s_.streets, paths.streets, TViaRec::Size);
    openOrFail(s_.index, paths.index, TChiaveRec::Size);
    if (s_.HasCivici)
        openOrFail(s_.civici, paths.civici, TCivicoRec::Size);

    // An index that ends before the street file does would leave the last
    // streets unfound: the city is refused before anything is shown.
    s_.StreetKeysAscending = loadPrefixIndex(s_.index, s_.StreetKeys, s_.StreetStarts);
    if (!s_.StreetKeys.empty() && s_.streets.recordCount() > 0) {
        s_.streets.seek(s_.streets.recordCount() - 1);
        requireIndexCovers(s_.StreetKeys, viewField(s_.streets.read(), TViaRec::ViaField),
                           kStreetKeyLen, s_.index, s_.streets);
    }

    // The first page: up to eight streets read and the first seven shown. The
    // eighth stays in the grid beyond its row count, and the street file goes
    // back to it: it is the first street not shown. A city of seven streets
    // or fewer shows them all and the file stays at its end.
    const int V = s_.StreetVisibleRows;
    s_.StreetTopRecord = 0;
    clearRows();
    s_.streets.seek(0);
    for (int r = 0; !s_.streets.eof() && r <= V; ++r) {
        readRow(r, std::min(r + 1, V));
        ++s_.StreetTopRecord;
    }
    if (s_.StreetTopRecord > V)
        s_.streets.seek(s_.StreetTopRecord - 1);
    s_.StreetCount = s_.streets.recordCount();
    ScrollBar2->setPosition(0);
    ScrollBar2->setMax(s_.StreetCount);
}

void TZone::fill() {
    clearRows();
    --s_.StreetTopRecord;
    s_.streets.seek(s_.StreetTopRecord);
    for (int r = 1; r <= s_.StreetVisibleRows && !s_.streets.eof(); ++r) {
        readRow(r - 1, r);
        ScrollBar2->setPosition(s_.StreetTopRecord - (r + 1));
        ++s_.StreetTopRecord;
    }
}

void TZone::CercaZonaChange() {
    QString text = CercaZona->text();
    if (text == s_.LastStreetText)
        return;
    s_.StreetSavedRow = 0;
    s_.LastStreetText = text;
    s_.StreetSearchKey = text.left(kStreetKeyLen);
    if (s_.streets.isOpen() && reopenChangedCity())
        return;
    // Before any city has been opened, or in a city of no streets, there is
    // nothing to search, and nothing is found.
    if (s_.StreetCount == 0) {
        CercaZona->setNoMatch(!text.isEmpty());
        return;
    }

    // No key that the search key begins, also in an index of no keys: the
    // scan looks at the first four streets.
    int first = 1;
    int last = 4;
    s_.StreetTopRecord = 1;
    bool keyFound = false;
    if (auto run = findRun(s_.StreetKeys, s_.StreetStarts, toDisk(s_.StreetSearchKey),
                           s_.StreetCount, s_.StreetKeysAscending)) {
        requireRunStart(*run, s_.index, s_.streets, IoError::Pointer::Record);
        first = run->first;
        last = run->last;
        s_.StreetTopRecord = first;
        keyFound = true;
    }
    // The key alone decides: every street of its run begins with it.
    if (text.size() <= kStreetKeyLen)
        CercaZona->setNoMatch(!text.isEmpty() && !keyFound);
    fill();
    if (text.size() <= kStreetKeyLen)
        return;

    // A city of fewer than four streets is scanned no further than its end.
    const int to = std::min(last, s_.StreetCount);
    bool found = false;
    if (first <= to) {
        int at = s_.streets.findPrefix(first - 1, to, TViaRec::ViaField, toDisk(text));
        found = at >= 0;
        s_.StreetTopRecord = found ? at + 1 : 1;
    }
    CercaZona->setNoMatch(!found);
    fill();
}

void TZone::CercaZonaKeyDown(int key) {
    if (key == Qt::Key_Escape)
        CercaZona->clear();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        StringGrid2->setFocus();
}

} // namespace lumetra
