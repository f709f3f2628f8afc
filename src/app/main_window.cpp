/*
 * Builds the main window and routes its work. The constructor lays out the controls, menus and
 * handlers, then runs start, which sets the working folder, sizes the grid to the screen and opens
 * the locality data, or marks the window terminated when localita.loc is absent. LocalityView
 * drives the search controls and calls openLocalitySheet when a row is chosen. Menu handlers open
 * the street window, the About box and the help; the first two run through exec, and local Restore
 * guards put the hint line, grid focus and window back however they end. RunState carries the
 * searches and About state across all of them.
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/run_state.h"
#include "common/geonames_note.h"
#include "common/io_error.h"
#include "common/zone_cities.h"
#include "locality/locality_view.h"
#include "search_ui/form_builder.h"
#include "search_ui/hint_line.h"
#include "search_ui/result_grid.h"
#include "search_ui/search_box.h"
#include "search_ui/suggestion_list.h"
#include "sheets/locality_sheet.h"
#include "sheets/street_sheet.h"
#include "streets/street_window.h"
#include "toolkit/application.h"
#include "toolkit/help_viewer.h"
#include "toolkit/messages.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>

#include <utility>

namespace lumetra {

MainWindow::MainWindow(RunState& run, QWidget* parent) : QMainWindow(parent), run_(run) {
    setObjectName("CapF");
    buildLayout();
    buildMenus();
    // Must follow buildLayout and buildMenus: it connects the menu actions and hands the controls
    // and modeItems_ to LocalityView.
    connectHandlers();
    // The start-up is no user action: its boxes are all shown.
    reportErrors([this] { start(); });
}

MainWindow::~MainWindow() {
    // The activate callback set in onShown captures this window; clearing it and the hint callback
    // keeps the application from calling into a destroyed window.
    auto* app = Application::instance();
    app->setOnActivate({});
    app->setOnHint({});
}

// The controls, each under the name by which the scenario driver, the tests
// and the help know it.
void MainWindow::buildLayout() {
    setWindowTitle("Lumetra");
    setWindowIcon(FormBuilder::programIcon());
    // A title bar with system menu, minimize and close but no maximize button, in keeping with the
    // fixed size set below.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // FormBuilder is given the window's dots per inch, and the design coordinates passed to it
    // below are scaled through it.
    FormBuilder form(logicalDpiY());
    auto* client = new QWidget(this);
    client->setFixedSize(form.scaled(364), form.scaled(358));
    setColours(client, colours::Silver);
    client->setFont(form.font(11));
    setCentralWidget(client);
    // The layout keeps the window at the client's fixed size, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    searchPanel_ = form.sunkenPanel(client, "Panel2", 0, 0, 364, 145);
    envelopePicture_ = form.label(searchPanel_, "Image3", QString(), 50, 29, 55, 52);
    envelopePicture_->setPixmap(form.picture("envelope", 55, 52, devicePixelRatioF()));
    envelopePicture_->setAccessibleName("Busta");
    postmarkPicture_ = form.label(searchPanel_, "Image4", QString(), 186, 24, 127, 57);
    postmarkPicture_->setScaledContents(true);
    postmarkPicture_->setPixmap(form.picture("postmark", 127, 57, devicePixelRatioF()));
    postmarkPicture_->setAccessibleName("Timbro postale");
    searchCaption_ = form.label(searchPanel_, "Label2", "Località", 16, 100, 49, 16);
    searchCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    searchBox_ = form.searchBox(searchPanel_, "Cerca", 77, 98, 260, 21);
    // With autoSelect off, SearchBox::focusInEvent drops any selection on focus and leaves the
    // cursor at the end of the text.
    searchBox_->autoSelect = false;
    searchBox_->setMaxLength(30);
    searchCaption_->setBuddy(searchBox_);
    setHint(searchBox_, "Immetti la Località anche parziale da ricercare");

    resultsPanel_ = form.sunkenPanel(client, "Panel1", 0, 145, 364, 193);
    setColours(resultsPanel_, colours::Silver);
    notesLabel_ = form.notesLabel(resultsPanel_, "Label1", "Note:", 10, 9, 30, 13);
    notesText_ = form.notesText(resultsPanel_, "Edit1", notesLabel_, 40, 9, 312, 11);
    notesLabel_->setBuddy(notesText_);
    nameHeading_ = form.heading(resultsPanel_, "Panel3", "LOCALITA'", 7, 24, 265);
    provinceHeading_ = form.heading(resultsPanel_, "Panel4", "PV", 272, 24, 24);
    codeHeading_ = form.heading(resultsPanel_, "Panel5", "C.A.P.", 296, 24, 44);
    grid_ = form.grid(resultsPanel_, "StringGrid1", 3, 11, 7, 42, 348, 143);
    grid_->setAccessibleName("Località trovate");
    grid_->setColumnHeadings({nameHeading_, provinceHeading_, codeHeading_});
    scrollBar_ = form.scrollBar(resultsPanel_, "ScrollBar1", 340, 24, 17, 161);
    scrollBar_->setMax(100);
    scrollBar_->setAccessibleName("Scorrimento delle località");

    hintLine_ = form.hintLine(client, "CapHint", 0, 338, 364, 20);
    searchPanel_->setAccessibleName("Ricerca");
    resultsPanel_->setAccessibleName("Risultati");
    // The suggestion list is tied to the search box, whose text it follows.
    suggestions_ = new SuggestionList(searchBox_, client, "Suggerimenti");
}

void MainWindow::buildMenus() {
    menuBar()->setObjectName("MainMenu1");
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    auto item = [&](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    fileMenu_ = menu("File1", "&File");
    streetsItem_ = item(fileMenu_, "Stradari1", "&Zone Postali");
    fileMenu_->addSeparator()->setObjectName("N1");
    exitItem_ = item(fileMenu_, "Esci1", "&Esci");
    searchMenu_ = menu("Ricerca1", "&Ricerca");
    // An item for each search mode, named by the modes' table; the mode in
    // use has a radio check (the locality search sets it).
    auto* modes = new QActionGroup(searchMenu_);
    // modeItems_ is indexed by the same mode number as SearchModes; the QActionGroup is exclusive
    // by default, so checking one mode unchecks the others.
    for (std::size_t mode = 0; mode < kModeCount; ++mode) {
        modeItems_[mode] =
            item(searchMenu_, SearchModes[mode].menuItem, SearchModes[mode].menuCaption);
        modeItems_[mode]->setCheckable(true);
        modes->addAction(modeItems_[mode]);
    }
    helpMenu_ = menu("Guida1", "&Guida");
    aboutItem_ = item(helpMenu_, "InformazionesuLumetra1", "&Info");
    helpMenu_->addSeparator()->setObjectName("N2");
    helpItem_ = item(helpMenu_, "Aiuto2", "&Aiuto");
    helpItem_->setShortcut(Qt::Key_F1);
    // A window shortcut works only while this window is active, so F1 does nothing from a box open
    // over it.
    helpItem_->setShortcutContext(Qt::WindowShortcut);
}

void MainWindow::connectHandlers() {
    const std::pair<QAction*, void (MainWindow::*)()> menuItems[] = {
        {streetsItem_, &MainWindow::showStreetWindow},
        {exitItem_, &MainWindow::exit},
        {aboutItem_, &MainWindow::showAbout},
        {helpItem_, &MainWindow::showHelp},
    };
    for (const auto& [item, handler] : menuItems)
        connect(item, &QAction::triggered, this,
                guarded([this, call = handler] { (this->*call)(); }));
    // LocalityView reads and fills the search controls, so it must be made after buildLayout has
    // created them.
    localities_ = new LocalityView(
        run_.localities,
        {.search = {searchBox_, suggestions_, grid_, scrollBar_, notesLabel_, notesText_},
         .searchCaption = searchCaption_,
         .modeItems = modeItems_},
        this);
    localities_->onRowChosen = [this](int row) { openLocalitySheet(row); };
}

void MainWindow::start() {
    // A failure throws, so start stops here before any data file is opened.
    if (!QDir::setCurrent(run_.folder))
        throw IoError(run_.folder.toStdString(), "impossibile usarla come cartella di lavoro");

    screenPpi_ = logicalDpiY();
    // Column widths are design pixels at 96 dpi, scaled by integer division: at 144 dpi column 0
    // is 264 * 144 / 96 = 396 pixels and the rows 17 * 144 / 96 = 25.
    grid_->setColWidth(0, 264 * screenPpi_ / 96);
    grid_->setColWidth(1, 23 * screenPpi_ / 96);
    grid_->setColWidth(2, 52 * screenPpi_ / 96);
    grid_->setDefaultRowHeight(17 * screenPpi_ / 96);

    LocalitySearch& search = run_.localities;
    if (!search.hasLocalities()) {
        showMessage("Lumetra",
                    "Il database delle località\r(localita.loc)\rè mancante!\rApplicazione non "
                    "eseguibile.",
                    MessageIcon::Stop);
        // main reads terminated() right after construction and returns before the window is shown.
        requestTerminate();
        return;
    }
    // Opened only once hasLocalities has confirmed the file is there.
    search.openLocalities();
    // A missing province table is only reported; the program goes on without province names.
    if (!search.loadProvinces())
        showMessage("Lumetra",
                    "Il database delle Provincie (cap.pv) è mancante!\rL'applicazione può essere "
                    "comunque eseguita.",
                    MessageIcon::Information);

    // Entering locality mode also sets the radio check on its "&Ricerca" item.
    localities_->chooseMode(LocalityMode);
}

void MainWindow::onShown() {
    auto* app = Application::instance();
    app->setOnActivate(guarded([this] { localities_->onApplicationActive(); }));
    // The hint line takes the hint event again on each show, such as when the street window
    // returns.
    takeHintEvent();
    searchBox_->setFocus();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events sent by the window system, such as on un-minimizing, are spontaneous and
    // skipped; only the program's own shows run onShown.
    if (event->spontaneous())
        return;
    // Centred only on the first show, so later shows keep wherever the user moved the window.
    if (!centred_) {
        centreOnScreen(this);
        centred_ = true;
    }
    runHandler([this] { onShown(); });
}

// Closing the main window, by its close button, the system menu or "Esci",
// ends the program.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The flag is set as well as quitting, so that main, which checks terminated(), also sees a
    // close.
    requestTerminate();
    event->accept();
}

void MainWindow::requestTerminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void MainWindow::exit() {
    // Goes through closeEvent, so "Esci" ends the program the same way as the close button.
    close();
}

void MainWindow::takeHintEvent() {
    hintLine_->takeHintEvent();
}

void MainWindow::showHelp() {
    // An absolute path from the program folder, not from the working folder.
    showHelpContents(QDir(run_.folder).filePath("cap.hlp"));
}

void MainWindow::showAbout() {
    ResultGrid& results = localities_->results();
    // The row is remembered before the box opens, so results.enter() can highlight it again
    // afterwards.
    results.rememberRow();
    const bool gridHadFocus = grid_->hasFocus();
    // Whichever way the box ends, the main window takes its hint line back
    // and the grid that had the focus highlights its row again.
    struct Restore {
        MainWindow& window;
        ResultGrid& results;
        bool gridHadFocus;
        ~Restore() {
            window.takeHintEvent();
            if (gridHadFocus)
                results.enter();
        }
    } restore{*this, results, gridHadFocus};
    // The box reads and writes run_.about, so its animation resumes where the last box left it.
    AboutBox box(run_.about, this, holdsGeoNamesPlaces(run_.folder.toStdString()));
    box.exec();
}

void MainWindow::openLocalitySheet(int row) {
    const LocalitySearch& search = run_.localities;
    const LocalityRows& rows = search.rows();
    // Each field is read from the current result rows at the chosen row index.
    const QString& office = rowEntry(rows.offices, row);
    const QString& notes = rowEntry(rows.notes, row);
    const QString& provinceCode = rowEntry(rows.provinces, row);
    // hasProvinceTable tells the sheet whether province names could be found at all, since start
    // lets the program run without cap.pv.
    showLocalitySheet({.name = rowEntry(rows.names, row),
                       .secondName = rowEntry(rows.secondNames, row),
                       .provinceCode = provinceCode,
                       .provinceName = search.provinces().nameOf(provinceCode),
                       .hasProvinceTable = search.provinces().loaded,
                       .code = rowEntry(rows.codes, row),
                       .office = office,
                       .notes = notes},
                      screenPpi_, this);
}

void MainWindow::showStreetWindow() {
    const std::string programFolder = run_.folder.toStdString();
    // The street window needs the zone folder; without it only a message is shown and nothing is
    // hidden.
    if (!QFileInfo(QString::fromStdString(zoneFolder(programFolder))).isDir()) {
        // Named where it is to be made: where the zone folder links to, if
        // it is a link.
        showMessage("Lumetra",
                    "La directory " + QString::fromStdString(cityFilesFolder(programFolder)) +
                        "\r" + "non esiste !",
                    MessageIcon::Stop);
        return;
    }
    // Whichever way the street window ends, the main window comes back.
    struct Restore {
        MainWindow& window;
        ~Restore() {
            window.notesLabel_->hide();
            window.show();
        }
    } restore{*this};
    StreetWindow streets(run_.folder, screenPpi_, run_.streets, this);
    // streets is captured by reference, which is valid only while exec below runs; the sheet is
    // parented to the street window so it opens over it.
    streets.onRowChosen = [this, &streets](int row) {
        const StreetRows& rows = run_.streets.rows();
        const QString& notes = rowEntry(rows.notes, row);
        const QString& office = rowEntry(rows.offices, row);
        showStreetSheet({.city = streets.cityName(),
                         .province = rowEntry(rows.provinces, row),
                         .designation = rowEntry(rows.designations, row),
                         .street = rowEntry(rows.streets, row),
                         .code = rowEntry(rows.codes, row),
                         .office = office,
                         .notes = notes},
                        screenPpi_, &streets);
    };
    // The main window stays hidden while the street window is open.
    hide();
    streets.exec();
}

} // namespace lumetra
