#include "streets/street_window.h"

#include "common/io_error.h"
#include "common/zone_cities.h"
#include "search_ui/form_builder.h"
#include "search_ui/grid_keys.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "streets/street_search.h"
#include "toolkit/application.h"
#include "toolkit/messages.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace lumetra {
namespace {

const char* const kCaption = "Ricerca Vie e/o Piazze";

const char* const kCityChanged =
    "I file dello stradario sono stati cambiati mentre Lumetra era aperto.\rLumetra li ha "
    "riaperti: la ricerca riparte dall'inizio.";

// The city list's entries, all of one height.
class EntryHeight : public QStyledItemDelegate {
public:
    EntryHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

} // namespace

// The city list. Tab reaches it; the keys that choose an entry of the closed
// list (the arrows, Home, End, a letter) choose a city as a click does, and
// the list keeps the keyboard for the next key.
class CityList : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Whether the choice being handled comes from a key of the closed list.
    bool choosingByKey() const { return choosingByKey_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QScopedValueRollback byKey(choosingByKey_, true);
        QComboBox::keyPressEvent(event);
    }

private:
    bool choosingByKey_ = false;
};

StreetWindow::StreetWindow(const QString& folder, int screenPpi, StreetSearch& search,
                           QWidget* parent)
    : FixedDialog(parent), folder_(folder), screenPpi_(screenPpi), search_(search) {
    setObjectName("Zone");
    buildLayout();
    connectHandlers();
    onCreated();
}

// The controls, each under the name by which the scenario driver, the tests
// and the help know it.
void StreetWindow::buildLayout() {
    setWindowTitle("Ricerca Vie o Piazze");
    FormBuilder form(logicalDpiY());
    setFixedSize(form.scaled(443), form.scaled(310));
    setColours(this, colours::Silver);
    setFont(form.font(11));

    picture_ = form.label(this, "Image1", QString(), 24, 12, 55, 52);
    picture_->setPixmap(form.picture("envelope", 55, 52, devicePixelRatioF()));
    picture_->setAccessibleName("Busta");
    cityCaption_ = form.label(this, "Label2", "Città", 128, 51, 40, 16);
    cityList_ = new CityList(this);
    form.place(cityList_, "ComboBox1", 176, 48, 153, 21);
    cityList_->setFocusPolicy(Qt::StrongFocus);
    // Named by its caption, not by the city it shows.
    cityList_->setAccessibleName("Città");
    cityCaption_->setBuddy(cityList_);
    setColours(cityList_, colours::Aqua);
    setHint(cityList_, "Seleziona la città di cui vuoi lo stradario");
    generalCodeCaption_ = form.label(this, "LCapGen", "C.A.P. Generico", 128, 50, 100, 16);
    generalCodeCaption_->hide();
    generalCode_ = form.field(this, "ECapGen", 240, 47, 89, 21);
    // Outside the Tab order, as the window was designed: a screen reader
    // reads it by its caption.
    generalCode_->setFocusPolicy(Qt::ClickFocus);
    generalCode_->hide();
    generalCodeCaption_->setBuddy(generalCode_);
    searchCaption_ = form.label(this, "Label1", "Cerca", 24, 77, 36, 16);
    searchCaption_->hide();
    searchBox_ = form.searchBox(this, "CercaZona", 64, 74, 265, 21);
    searchBox_->setMaxLength(40);
    searchCaption_->setBuddy(searchBox_);
    searchBox_->setText("CERCAZONA");
    setHint(searchBox_, "Immetti la via o piazza, anche parziale, da ricercare");
    searchBox_->hide();
    closeButton_ = new QPushButton("&Esci", this);
    form.place(closeButton_, "BitBtn1", 352, 44, 75, 25);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Tab reaches it after the grid, before the city list.
    closeButton_->setFocusPolicy(Qt::StrongFocus);
    closeButton_->setAutoDefault(false);
    setHint(closeButton_, "Ritorna a Lumetra");

    resultsPanel_ = form.sunkenPanel(this, "Panel2", 0, 113, 443, 175);
    resultsPanel_->hide();
    notesLabel_ = form.notesLabel(resultsPanel_, "Label3", "Note :", 8, 3, 36, 14);
    notesText_ = form.notesText(resultsPanel_, "Edit1", notesLabel_, 46, 3, 390, 14);
    notesLabel_->setBuddy(notesText_);
    streetHeading_ = form.heading(resultsPanel_, "Panel4", "VIA / PIAZZA", 7, 20, 243);
    designationHeading_ = form.heading(resultsPanel_, "Panel5", "DENOM. URBANISTICA", 250, 20, 174);
    grid_ = form.grid(resultsPanel_, "StringGrid2", 2, 12, 7, 38, 422, 127);
    grid_->setAccessibleName("Vie e piazze trovate");
    grid_->setColumnHeadings({streetHeading_, designationHeading_});
    scrollBar_ = form.scrollBar(resultsPanel_, "ScrollBar2", 424, 20, 17, 145);
    scrollBar_->setMax(0);
    scrollBar_->setAccessibleName("Scorrimento delle vie");
    resultsPanel_->setAccessibleName("Risultati");
    setTabOrder(grid_, closeButton_);
    setTabOrder(closeButton_, cityList_);

    hintLine_ = form.hintLine(this, "ZoneHint", 0, 290, 443, 20);
    suggestions_ = new SuggestionList(searchBox_, this, "SuggerimentiZona");

    results_ = std::make_unique<ResultGrid>(grid_, scrollBar_, notesLabel_, notesText_,
                                            search_.rows().notes, false);
}

void StreetWindow::connectHandlers() {
    connect(cityList_, &QComboBox::activated, this, guarded([this] { onCityChosen(); }));
    connect(searchBox_, &QLineEdit::textChanged, this, guarded([this] { onSearchTextChanged(); }));
    searchBox_->onKeyDown = guarded([this](int key) { onSearchKey(key); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    grid_->onDblClick = guarded([this] { openChosenRow(); });
    grid_->onKeyDown = guarded([this](int key, Qt::KeyboardModifiers) { onGridKey(key); });
    // A street is copied with its postal code, which the grid does not show.
    grid_->onCopyRow = [this](int row) {
        return QStringList{grid_->cell(0, row), grid_->cell(1, row),
                           search_.rows().codes.value(row)};
    };
    results_->offerMenu([this](int row) { return search_.rows().codes.value(row); },
                        [this] { openChosenRow(); });
    scrollBar_->onScroll =
        guarded([this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); });
}

void StreetWindow::onCreated() {
    Application::instance()->setOnActivate(guarded([this] { onApplicationActive(); }));
    grid_->setColWidth(0, screenPpi_ * 242 / 96);
    grid_->setColWidth(1, screenPpi_ * 178 / 96);
    grid_->setDefaultRowHeight(17 * screenPpi_ / 96);
    cityList_->setItemDelegate(new EntryHeight(14 * screenPpi_ / 96, cityList_));
}

void StreetWindow::onShown() {
    Application::instance()->setOnHint(guarded([this] { showHint(); }));
    for (const ZoneCity& city : ZoneCities)
        cityList_->addItem(QString::fromUtf8(city.name));
    cityList_->setCurrentIndex(-1);
    arrange(false);
    centreOnScreen(this);
}

void StreetWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        runHandler([this] { onShown(); });
}

void StreetWindow::enterEvent(QEnterEvent* event) {
    pointerInside_ = true;
    QDialog::enterEvent(event);
}

void StreetWindow::leaveEvent(QEvent* event) {
    pointerInside_ = false;
    QDialog::leaveEvent(event);
}

void StreetWindow::showHint() {
    if (pointerInside_ && isActiveWindow())
        hintLine_->setText(Application::instance()->hint());
}

void StreetWindow::onApplicationActive() {
    results_->activate(isVisible());
}

QString StreetWindow::cityName() const {
    return cityList_->currentText();
}

void StreetWindow::arrange(bool cityOpen) {
    int listTop = cityOpen ? 20 : 48;
    int captionTop = cityOpen ? 23 : 51;
    cityList_->move(cityList_->x(), screenPpi_ * listTop / 96);
    cityCaption_->move(cityCaption_->x(), screenPpi_ * captionTop / 96);
}

void StreetWindow::hideSearch() {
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

void StreetWindow::showRow(int row) {
    const StreetRows& rows = search_.rows();
    grid_->setRowCount(std::min(row + 1, kVisibleRows));
    grid_->setCell(0, row, rows.streets[row]);
    grid_->setCell(1, row, rows.designations[row]);
}

void StreetWindow::onCityChosen() {
    int i = cityList_->currentIndex();
    if (i < 0 || i >= int(ZoneCities.size()))
        return;
    results_->setSavedRow(0);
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
        results_->empty();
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

void StreetWindow::closeCity() {
    search_.close();
    results_->empty();
}

bool StreetWindow::reopenChangedCity() {
    if (!search_.filesChanged())
        return false;
    // Nothing more is read from the files written over, also when the city
    // is now refused.
    closeCity();
    onCityChosen();
    showMessage(kCaption, kCityChanged, MessageIcon::Information);
    return true;
}

void StreetWindow::fill() {
    results_->empty();
    search_.fill(kVisibleRows, [this](int row) {
        showRow(row);
        scrollBar_->setPosition(search_.topRecord() - (row + 2));
    });
}

void StreetWindow::onSearchTextChanged() {
    QString text = searchBox_->text();
    if (!search_.takeText(text))
        return;
    results_->setSavedRow(0);
    if (search_.isOpen() && reopenChangedCity())
        return;
    // Before any city has been opened, or in a city of no streets, there is
    // nothing to search, and nothing is found.
    if (search_.count() == 0) {
        searchBox_->setNoMatch(!text.isEmpty());
        suggestions_->withdraw();
        return;
    }

    const StreetRun run = search_.startSearch(text);
    // The key alone decides: every street of its run begins with it.
    const bool keyDecides = text.size() <= StreetSearch::kKeyLength;
    if (keyDecides)
        searchBox_->setNoMatch(!text.isEmpty() && !run.keyFound);
    fill();
    if (!keyDecides) {
        searchBox_->setNoMatch(!search_.scan(run, text));
        fill();
    }
    suggest(text);
}

void StreetWindow::suggest(const QString& text) {
    if (!searchBox_->noMatch()) {
        suggestions_->withdraw();
        return;
    }
    suggestions_->offerLater(guarded([this, text] { offerSuggestions(text); }));
}

void StreetWindow::offerSuggestions(const QString& text) {
    // The search may have changed meanwhile: its city or its text.
    if (searchBox_->text() != text || !searchBox_->noMatch() || !search_.isOpen())
        return;
    const QStringList names = search_.suggest(text, SuggestionList::kMostShown);
    suggestions_->offer(names, names);
}

void StreetWindow::onSearchKey(int key) {
    if (key == Qt::Key_Escape)
        searchBox_->clear();
    if (key == Qt::Key_Down && suggestions_->enterFromBox())
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        grid_->setFocus();
}

void StreetWindow::onGridKey(int key) {
    GridKeys{grid_, searchBox_, [this](ScrollBar::ScrollCode code, int& pos) { scroll(code, pos); },
             [this] { openChosenRow(); }}
        .keyDown(key);
}

void StreetWindow::openChosenRow() {
    results_->rememberRow();
    // Once the sheet is gone, whichever way it ended, the grid highlights
    // the row again.
    struct Reselect {
        ResultGrid& results;
        ~Reselect() { results.rowSelection(results.savedRow()); }
    } reselect{*results_};
    if (onRowChosen)
        onRowChosen(grid_->row());
}

int StreetWindow::reRead(int first, bool follow) {
    results_->empty();
    return search_.readPage(first, kVisibleRows, [this, follow](int row) {
        showRow(row);
        if (follow)
            grid_->setRow(row);
    });
}

void StreetWindow::scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos) {
    onApplicationActive();
    grid_->setFocus();
    // Before any city has been opened there is nothing to scroll through.
    if (!search_.isOpen())
        return;
    if (reopenChangedCity()) {
        scrollPos = scrollBar_->position();
        return;
    }

    const int visible = kVisibleRows;
    const int count = search_.count();
    const int position = search_.filePosition();
    // A city shorter than a window starts its last page at 0.
    const int lastPage = std::max(count - visible, 0);
    const int row = grid_->row();
    const int lastRow = grid_->rowCount() - 1;
    auto moveTo = [this](int newRow) {
        grid_->setRow(newRow);
        results_->showNote(results_->currentNote());
    };

    switch (scrollCode) {
    case ScrollBar::LineDown:
    case ScrollBar::PageDown:
        if (row < lastRow) {
            moveTo(scrollCode == ScrollBar::LineDown ? row + 1 : lastRow);
            return;
        }
        if (reRead(scrollCode == ScrollBar::LineDown ? std::max(position - visible + 1, 0)
                                                     : position,
                   true) < visible)
            reRead(lastPage, true);
        scrollBar_->setPosition(search_.topRecord());
        scrollPos = search_.topRecord();
        results_->showNote(results_->currentNote());
        return;
    case ScrollBar::LineUp:
    case ScrollBar::PageUp: {
        if (row > 0) {
            moveTo(scrollCode == ScrollBar::LineUp ? row - 1 : 0);
            return;
        }
        // From the street in row 0, which is position - visible when the
        // window is full; a window cut short by the end of the file holds
        // fewer.
        const int first = position - grid_->rowCount();
        int rows = reRead(
            std::max(scrollCode == ScrollBar::LineUp ? first - 1 : first - visible, 0), false);
        scrollPos = search_.topRecord() - rows;
        scrollBar_->setPosition(scrollPos);
        results_->showNote(results_->currentNote());
        return;
    }
    case ScrollBar::ThumbPosition:
        if (scrollPos < count / 50)
            scrollPos = 0;
        if (scrollPos > count - count / 100)
            scrollPos = count - 1;
        if (reRead(std::max(scrollPos, 0), false) < visible) {
            scrollPos = lastPage;
            reRead(scrollPos, false);
        }
        scrollBar_->setPosition(search_.topRecord());
        // The re-read has made row 0 current: the bar now stands for it.
        results_->rememberRow();
        results_->showNote(results_->currentNote());
        return;
    case ScrollBar::ThumbTrack:
    case ScrollBar::Top:
    case ScrollBar::Bottom:
    case ScrollBar::EndScroll: // the thumb alone moves
        return;
    }
}

} // namespace lumetra
