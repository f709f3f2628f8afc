#include "streets/street_view.h"

#include "common/io_error.h"
#include "common/zone_cities.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "streets/city_list.h"
#include "toolkit/messages.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace lumetra {
namespace {

const char* const kCaption = "Ricerca Vie e/o Piazze";

const char* const kCityChanged =
    "I file dello stradario sono stati cambiati mentre Lumetra era aperto.\rLumetra li ha "
    "riaperti: la ricerca riparte dall'inizio.";

} // namespace

StreetView::StreetView(const QString& folder, int screenPpi, StreetSearch& search,
                       const StreetControls& controls, QObject* parent)
    : SearchView(controls.search, kVisibleRows, search.rows().notes, false, parent),
      folder_(folder), screenPpi_(screenPpi), search_(search), cityCaption_(controls.cityCaption),
      cityList_(controls.cityList), generalCodeCaption_(controls.generalCodeCaption),
      generalCode_(controls.generalCode), searchCaption_(controls.searchCaption),
      resultsPanel_(controls.resultsPanel) {
    connect(cityList_, &QComboBox::activated, this, guarded([this] { onCityChosen(); }));
    // A street is copied with its postal code, which the grid does not show.
    grid_->onCopyRow = [this](int row) {
        return QStringList{grid_->cell(0, row), grid_->cell(1, row),
                           search_.rows().codes.value(row)};
    };
    results_.offerMenu([this](int row) { return search_.rows().codes.value(row); },
                       [this] { openChosenRow(); });
}

QString StreetView::cityName() const {
    return cityList_->currentText();
}

void StreetView::arrange(bool cityOpen) {
    int listTop = cityOpen ? 20 : 48;
    int captionTop = cityOpen ? 23 : 51;
    cityList_->move(cityList_->x(), screenPpi_ * listTop / 96);
    cityCaption_->move(cityCaption_->x(), screenPpi_ * captionTop / 96);
}

void StreetView::hideSearch() {
    // The keyboard stays with the city list, not with a control being hidden.
    cityList_->setFocus();
    arrange(false);
    generalCodeCaption_->hide();
    generalCode_->hide();
    searchBox_->hide();
    searchCaption_->hide();
    searchBox_->clear();
    resultsPanel_->hide();
}

void StreetView::showRow(int row) {
    const StreetRows& rows = search_.rows();
    grid_->setRowCount(std::min(row + 1, kVisibleRows));
    grid_->setCell(0, row, rows.streets[row]);
    grid_->setCell(1, row, rows.designations[row]);
}

void StreetView::onCityChosen() {
    int i = cityList_->currentIndex();
    if (i < 0 || i >= int(ZoneCities.size()))
        return;
    results_.setSavedRow(0);
    search_.forgetIndex();
    const ZoneCity& city = ZoneCities[i];
    generalCode_->setText(city.cap);
    StreetPaths paths = streetPaths(folder_.toStdString(), city.base);
    // A missing file is named where it is to be put: in the folder the zone
    // folder links to, where it is a link.
    const StreetPaths shown = shownStreetPaths(folder_.toStdString(), city.base);
    auto named = [](const std::string& path) { return QString::fromStdString(path); };

    if (!QFileInfo::exists(named(paths.streets)) || !QFileInfo::exists(named(paths.index))) {
        showMessage(kCaption,
                    "Il file " + named(shown.streets) + "\r" + "o il file " + named(shown.index) +
                        "\r" + "è mancante !",
                    MessageIcon::Stop);
        hideSearch();
        return;
    }
    const bool hasCivicNumbers = QFileInfo::exists(named(paths.civici));
    if (!hasCivicNumbers)
        showMessage(kCaption,
                    "Il file " + named(shown.civici) + "\r" + "è mancante !" + "\r" +
                        "Non verranno visualizzati i numeri civici e le note.",
                    MessageIcon::Stop);
    try {
        search_.open(paths, hasCivicNumbers);
        // The first page: up to eight streets read and the first seven
        // shown. The eighth stays in the grid beyond its row count.
        results_.empty();
        search_.readFirstPage(kVisibleRows, [this](int row) { showRow(row); });
    } catch (const IoError&) {
        // A city that cannot be read is shown as a refused one.
        closeCity();
        hideSearch();
        throw;
    }
    scrollBar_->setPosition(0);
    scrollBar_->setMax(search_.count());

    arrange(true);
    generalCodeCaption_->show();
    generalCode_->show();
    searchBox_->show();
    searchCaption_->show();
    searchBox_->clear();
    resultsPanel_->show();
    if (!cityList_->choosingByKey())
        searchBox_->setFocus();
}

void StreetView::closeCity() {
    search_.close();
    results_.empty();
}

bool StreetView::reopenChangedFiles() {
    if (!search_.filesChanged())
        return false;
    // Nothing more is read from the files written over, also when the city
    // is now refused.
    closeCity();
    onCityChosen();
    showMessage(kCaption, kCityChanged, MessageIcon::Information);
    return true;
}

bool StreetView::takeText(const QString& text) {
    return search_.takeText(text);
}

// Before any city has been opened, or in a city of no streets, there is
// nothing to search.
int StreetView::entryCount() const {
    return search_.count();
}

bool StreetView::scrollable() const {
    return search_.isOpen();
}

bool StreetView::keyDecides(const QString& text) const {
    return text.size() <= StreetSearch::kKeyLength;
}

SearchView::Found StreetView::findKey(const QString& text) {
    keyRun_ = search_.startSearch(text);
    return {search_.topRecord() - 1, keyRun_.keyFound};
}

SearchView::Found StreetView::scanRun(const QString& text) {
    const bool found = search_.scan(keyRun_, text);
    return {search_.topRecord() - 1, found};
}

int StreetView::readRows(int first, int count, const std::function<void(int rows)>& afterRow) {
    return search_.readPage(first, count, [&](int row) {
        showRow(row);
        if (afterRow)
            afterRow(row + 1);
    });
}

int StreetView::windowEnd() const {
    return search_.filePosition();
}

bool StreetView::offersSuggestions() const {
    return search_.isOpen();
}

void StreetView::findSuggestions(const QString& text, QStringList& labels, QStringList& texts) {
    labels = texts = search_.suggest(text, SuggestionList::kMostShown);
}

} // namespace lumetra
