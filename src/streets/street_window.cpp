/*
 * Builds the street window: every control is placed at a fixed design position scaled by
 * FormBuilder, then handed to a StreetView, which drives the city choice and the street search.
 * The window itself forwards chosen rows, and exposes the city name and the result grid. After
 * construction, onCreated registers the activation handler and sets the ppi-scaled grid and list
 * sizes. Each show that the program makes, not the window system, fills the city list, clears the
 * choice and arranges the window for no city open.
 */
#include "streets/street_window.h"

#include "common/zone_cities.h"
#include "search_ui/form_builder.h"
#include "search_ui/hint_line.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "streets/city_list.h"
#include "streets/street_view.h"
#include "toolkit/application.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace lumetra {
namespace {

// The city list's entries, all of one height.
class EntryHeight : public QStyledItemDelegate {
public:
    EntryHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    // The base delegate's width is kept and only the height is replaced, so every entry gets the
    // same height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

} // namespace

StreetWindow::StreetWindow(const QString& folder, int screenPpi, StreetSearch& search,
                           QWidget* parent)
    : FixedDialog(parent), screenPpi_(screenPpi) {
    setObjectName("Zone");
    buildLayout();
    streets_ = new StreetView(
        folder, screenPpi, search,
        {.search = {searchBox_, suggestions_, grid_, scrollBar_, notesLabel_, notesText_},
         .cityCaption = cityCaption_,
         .cityList = cityList_,
         .generalCodeCaption = generalCodeCaption_,
         .generalCode = generalCode_,
         .searchCaption = searchCaption_,
         .resultsPanel = resultsPanel_},
        this);
    // The callback is looked up at call time, so the owner may set onRowChosen after construction.
    streets_->onRowChosen = [this](int row) {
        if (onRowChosen)
            onRowChosen(row);
    };
    // Esci accepts the dialog, closing it.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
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
    // The city list at 48 and its caption at 51 are the no-city arrangement; arrange(true) moves
    // them up to 20 and 23. At 144 ppi that is 72 down to 30 pixels for the list.
    cityCaption_ = form.label(this, "Label2", "Città", 128, 51, 40, 16);
    cityList_ = new CityList(this);
    form.place(cityList_, "ComboBox1", 176, 48, 153, 21);
    cityList_->setFocusPolicy(Qt::StrongFocus);
    // Named by its caption, not by the city it shows.
    cityList_->setAccessibleName("Città");
    cityCaption_->setBuddy(cityList_);
    setColours(cityList_, colours::Aqua);
    setHint(cityList_, "Seleziona la città di cui vuoi lo stradario");
    // Shares the city list's original row and stays hidden until a city is opened, when the list
    // has moved up out of its way.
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
    // The text is never seen: the box stays hidden, and onCityChosen clears it whenever it shows
    // the box.
    searchBox_->setText("CERCAZONA");
    setHint(searchBox_, "Immetti la via o piazza, anche parziale, da ricercare");
    searchBox_->hide();
    closeButton_ = new QPushButton("&Esci", this);
    form.place(closeButton_, "BitBtn1", 352, 44, 75, 25);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Tab reaches it after the grid, before the city list.
    closeButton_->setFocusPolicy(Qt::StrongFocus);
    // Keeps the button from becoming the dialog's default button, which Enter would otherwise
    // press.
    closeButton_->setAutoDefault(false);
    setHint(closeButton_, "Ritorna a Lumetra");

    // The whole results area stays hidden until a city has been opened.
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
    // The maximum stays 0 until onCityChosen sets it to the city's street count.
    scrollBar_->setMax(0);
    scrollBar_->setAccessibleName("Scorrimento delle vie");
    resultsPanel_->setAccessibleName("Risultati");
    // Together with the city list's strong focus, these close the Tab cycle: grid, then Esci, then
    // city list.
    setTabOrder(grid_, closeButton_);
    setTabOrder(closeButton_, cityList_);

    hintLine_ = form.hintLine(this, "ZoneHint", 0, 290, 443, 20);
    suggestions_ = new SuggestionList(searchBox_, this, "SuggerimentiZona");
}

void StreetWindow::onCreated() {
    Application::instance()->setOnActivate(guarded([this] { streets_->onApplicationActive(); }));
    // Integer division truncates: at 120 ppi the columns are 242*120/96 = 302 and 178*120/96 = 222
    // pixels wide, and rows 17*120/96 = 21.
    grid_->setColWidth(0, screenPpi_ * 242 / 96);
    grid_->setColWidth(1, screenPpi_ * 178 / 96);
    grid_->setDefaultRowHeight(17 * screenPpi_ / 96);
    // The delegate is parented to the list, so the list owns it.
    cityList_->setItemDelegate(new EntryHeight(14 * screenPpi_ / 96, cityList_));
}

void StreetWindow::onShown() {
    hintLine_->takeHintEvent();
    for (const ZoneCity& city : ZoneCities)
        cityList_->addItem(QString::fromUtf8(city.name));
    // No city is chosen at first, so the list shows nothing until the user picks one.
    cityList_->setCurrentIndex(-1);
    // Puts the list and caption in their lower, no-city positions, scaled by the screen's ppi.
    streets_->arrange(false);
    centreOnScreen(this);
}

void StreetWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored; only a show made by the program runs onShown.
    if (!event->spontaneous())
        runHandler([this] { onShown(); });
}

QString StreetWindow::cityName() const {
    return streets_->cityName();
}

const ResultGrid& StreetWindow::results() const {
    return streets_->results();
}

} // namespace lumetra
