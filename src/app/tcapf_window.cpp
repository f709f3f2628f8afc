// The main window's frame: layout, menus, start-up, hint line, help, About.
#include "app/capc_state.h"
#include "app/taboutbox.h"
#include "app/tcapf.h"
#include "search_ui/result_grid.h"

#include "common/io_error.h"
#include "common/records.h"
#include "search_ui/disk_text.h"
#include "search_ui/form_builder.h"
#include "search_ui/search_box.h"
#include "streets/zonec_state.h"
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
#include <QScreen>

#include <utility>

// The pictures are compiled into the windows' static library.
static void initArtResources() {
    Q_INIT_RESOURCE(art);
}

namespace lumetra {

// The widgets must exist before buildMenus and connectHandlers wire them up. FormCreate runs last
// because it sizes StringGrid1's columns and ends by calling perLocalit1Click.
TCapF::TCapF(CapcState& state, ZonecState& zoneState, InfoState& infoState, QWidget* parent)
    : QMainWindow(parent), s_(state), zone_(zoneState), info_(infoState) {
    setObjectName("CapF");
    // The resources are registered before buildLayout asks form.picture for "image3" and "image4".
    initArtResources();
    buildLayout();
    buildMenus();
    connectHandlers();
    // The start-up is no user action: its boxes are all shown.
    reportErrors([this] { FormCreate(); });
}

TCapF::~TCapF() {
    // FormDestroy empties the shared lists and clears the application's activate and hint
    // callbacks, so they no longer call into this window.
    FormDestroy();
}

void TCapF::buildLayout() {
    setWindowTitle("Lumetra");
    setWindowIcon(FormBuilder::programIcon());
    // The flags give a title, a system menu, and minimize and close buttons, but no maximize
    // button. With the fixed-size client and the SetFixedSize constraint, the window cannot be
    // resized.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    FormBuilder form(logicalDpiY());
    auto* client = new QWidget(this);
    // The three bands fill this height exactly: Panel2 covers 0 to 145, Panel1 covers 145 to 338
    // (145 + 193), and CapHint covers 338 to 358 (338 + 20).
    client->setFixedSize(form.scaled(364), form.scaled(358));
    setColours(client, colours::Silver);
    client->setFont(form.font(11));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Panel2 = form.sunkenPanel(client, "Panel2", 0, 0, 364, 145);
    Image3 = form.label(Panel2, "Image3", QString(), 50, 29, 55, 52);
    Image3->setPixmap(form.picture("image3", 55, 52));
    Image4 = form.label(Panel2, "Image4", QString(), 186, 24, 127, 57);
    Image4->setScaledContents(true);
    Image4->setPixmap(form.picture("image4", 127, 57));
    Label2 = form.label(Panel2, "Label2", "Località", 16, 100, 49, 16);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box is kept as a SearchBox so that autoSelect and onKeyDown can be set, then stored in
    // Cerca, which connectHandlers treats as a QLineEdit.
    SearchBox* cerca = form.searchBox(Panel2, "Cerca", 77, 98, 260, 21);
    cerca->autoSelect = false;
    cerca->onKeyDown = guarded([this](int key) { CercaKeyDown(key); });
    Cerca = cerca;
    Cerca->setMaxLength(30);
    setHint(Cerca, "Immetti la Località anche parziale da ricercare");

    Panel1 = form.sunkenPanel(client, "Panel1", 0, 145, 364, 193);
    setColours(Panel1, colours::Silver);
    Label1 = form.notesLabel(Panel1, "Label1", "Note:", 10, 9, 30, 13);
    Edit1 = form.notesText(Panel1, "Edit1", Label1, 40, 9, 312, 11);
    // The headings sit side by side at x 7, 272 (7 + 265) and 296 (272 + 24), above the grid's
    // three columns. ScrollBar1 starts where the last heading ends, at 340 (296 + 44).
    Panel3 = form.heading(Panel1, "Panel3", "LOCALITA'", 7, 24, 265);
    Panel4 = form.heading(Panel1, "Panel4", "PV", 272, 24, 24);
    Panel5 = form.heading(Panel1, "Panel5", "C.A.P.", 296, 24, 44);
    StringGrid1 = form.grid(Panel1, "StringGrid1", 3, 11, 7, 42, 348, 143);
    ScrollBar1 = form.scrollBar(Panel1, "ScrollBar1", 340, 24, 17, 161);
    ScrollBar1->setMax(100);

    CapHint = form.hintLine(client, "CapHint", 0, 338, 364, 20);

    // grid_ is made last, since it takes StringGrid1, ScrollBar1, Label1 and Edit1, which must
    // already exist.
    grid_ = std::make_unique<ResultGrid>(StringGrid1, ScrollBar1, Label1, Edit1, s_.SavedRow,
                                         s_.RowNote);
}

void TCapF::buildMenus() {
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
    File1 = menu("File1", "&File");
    Stradari1 = item(File1, "Stradari1", "&Zone Postali");
    File1->addSeparator()->setObjectName("N1");
    Esci1 = item(File1, "Esci1", "&Esci");
    Ricerca1 = menu("Ricerca1", "&Ricerca");
    perLocalit1 = item(Ricerca1, "perLocalit1", "per &Località");
    perCAP1 = item(Ricerca1, "perCAP1", "per &C.A.P.");
    perProvincia1 = item(Ricerca1, "perProvincia1", "per &Provincia");
    // The mode in use has a radio check (switchMode sets it).
    auto* modes = new QActionGroup(Ricerca1);
    // A QActionGroup is exclusive by default, so checking one search mode unchecks the other two.
    for (QAction* mode : {perLocalit1, perCAP1, perProvincia1}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    Guida1 = menu("Guida1", "&Guida");
    InformazionesuLumetra1 = item(Guida1, "InformazionesuLumetra1", "&Info");
    Guida1->addSeparator()->setObjectName("N2");
    Aiuto2 = item(Guida1, "Aiuto2", "&Aiuto");
    Aiuto2->setShortcut(Qt::Key_F1);
    // With a window-wide context, F1 opens the help whether the focus is in the search box or the
    // grid.
    Aiuto2->setShortcutContext(Qt::WindowShortcut);
}

void TCapF::connectHandlers() {
    // This is a table of menu actions and member-function pointers. The init-capture copies each
    // pointer into its own lambda, because the local array is gone once connectHandlers returns.
    const std::pair<QAction*, void (TCapF::*)()> menuItems[] = {
        {Stradari1, &TCapF::Stradari1Click},
        {Esci1, &TCapF::Esci1Click},
        {perLocalit1, &TCapF::perLocalit1Click},
        {perCAP1, &TCapF::perCAP1Click},
        {perProvincia1, &TCapF::perProvincia1Click},
        {InformazionesuLumetra1, &TCapF::InformazionesuLumetra1Click},
        {Aiuto2, &TCapF::Aiuto2Click},
    };
    for (const auto& [item, handler] : menuItems)
        connect(item, &QAction::triggered, this,
                guarded([this, call = handler] { (this->*call)(); }));
    // textChanged fires for changes made by code as well as by typing, so every change to the
    // search text reaches CercaChange.
    connect(Cerca, &QLineEdit::textChanged, this, guarded([this] { CercaChange(); }));
    StringGrid1->onClick = guarded([this] { StringGrid1Click(); });
    StringGrid1->onDblClick = guarded([this] { StringGrid1DblClick(); });
    StringGrid1->onEnter = guarded([this] { StringGrid1Enter(); });
    StringGrid1->onExit = guarded([this] { StringGrid1Exit(); });
    StringGrid1->onDrawCell = guarded([this](int, int) { StringGrid1DrawCell(); });
    StringGrid1->onKeyDown =
        guarded([this](int key, Qt::KeyboardModifiers) { StringGrid1KeyDown(key); });
    ScrollBar1->onScroll =
        guarded([this](ScrollBar::ScrollCode code, int& pos) { ScrollBar1Scroll(code, pos); });
}

void TCapF::FormCreate() {
    // If the program's folder cannot be made the working directory, FormCreate throws an IoError
    // before touching any list or file.
    if (!QDir::setCurrent(s_.ExeDir))
        throw IoError(s_.ExeDir.toStdString(), "impossibile usarla come cartella di lavoro");
    // The lists are cleared first, so the province lists filled below start empty.
    clearLists();

    s_.ScreenPPI = logicalDpiY();
    // Widths are designed at 96 DPI and scaled with integer division. At 144 DPI the columns
    // become 396, 34 and 78 pixels (23 × 144 / 96 = 34.5, truncated), and the rows 25.
    StringGrid1->setColWidth(0, 264 * s_.ScreenPPI / 96);
    StringGrid1->setColWidth(1, 23 * s_.ScreenPPI / 96);
    StringGrid1->setColWidth(2, 52 * s_.ScreenPPI / 96);
    StringGrid1->setDefaultRowHeight(17 * s_.ScreenPPI / 96);

    const std::string locPath = s_.dataPath("localita.loc");
    // Without localita.loc the program cannot run. It shows a Stop box, asks to terminate and
    // returns before opening anything else.
    if (!QFileInfo::exists(QString::fromStdString(locPath))) {
        showMessage("Lumetra",
                    "Il database delle località\r(localita.loc)\rè mancante!\rApplicazione non "
                    "eseguibile.",
                    MessageIcon::Stop);
        requestTerminate();
        return;
    }
    if (!s_.files.loc.open(locPath, TLocalitaRec::Size))
        throw IoError(locPath, "impossibile aprire il file");

    const std::string pvPath = s_.dataPath("cap.pv");
    // cap.pv is optional, and HasProvinces records whether it was found. Each record adds one
    // entry to both ProvinceCodes and ProvinceNames, so index i of the two lists names the same
    // province.
    if (QFileInfo::exists(QString::fromStdString(pvPath))) {
        s_.HasProvinces = true;
        RecordFile pv;
        if (!pv.open(pvPath, TProvinciaRec::Size))
            throw IoError(pvPath, "impossibile aprire il file");
        while (!pv.eof()) {
            auto rec = TProvinciaRec::decode(pv.read());
            s_.ProvinceCodes << fromDisk(rec.Pv);
            s_.ProvinceNames << fromDisk(rec.Nome);
        }
    } else {
        showMessage("Lumetra",
                    "Il database delle Provincie (cap.pv) è mancante!\rL'applicazione può essere "
                    "comunque eseguita.",
                    MessageIcon::Information);
        s_.HasProvinces = false;
    }

    // Start-up ends in locality search mode, just as if that menu item had been chosen.
    perLocalit1Click();
}

// The thirteen lists of texts both search windows use.
void TCapF::clearLists() {
    // There are three loops because an initializer list holds one element type. The key lists
    // share one type, the start lists another, and the rest are QStringLists.
    for (auto* keys : {&s_.IndexKeys, &zone_.StreetKeys})
        keys->clear();
    for (auto* starts : {&s_.IndexStarts, &zone_.StreetStarts})
        starts->clear();
    for (QStringList* list :
         {&s_.RowRec, &s_.RowBil, &s_.RowNote, &s_.ProvinceCodes, &s_.ProvinceNames,
          &zone_.StreetRowPv, &zone_.StreetRowCap, &zone_.StreetRowUff, &zone_.StreetRowCiv})
        list->clear();
}

// These callbacks stay hooked until FormDestroy clears them.
void TCapF::FormShow() {
    auto* app = Application::instance();
    app->setOnActivate(guarded([this] { AppOnActivate(); }));
    app->setOnHint(guarded([this] { DisplayHint(); }));
    Cerca->setFocus();
}

void TCapF::FormDestroy() {
    clearLists();
    auto* app = Application::instance();
    app->setOnActivate({});
    app->setOnHint({});
}

void TCapF::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events coming from the window system, such as a restore from minimized, are passed to
    // the base class only. FormShow runs just for shows the program requests.
    if (event->spontaneous())
        return;
    // The window is centred on its first show only, so a window the user has moved stays where it
    // is.
    if (!centred_) {
        centreOnScreen(this);
        centred_ = true;
    }
    runHandler([this] { FormShow(); });
}

// Closing the main window, by its close button, the system menu or "Esci",
// ends the program.
void TCapF::closeEvent(QCloseEvent* event) {
    // This marks the program terminated and ends the event loop. The event is accepted, so the
    // window closes too.
    requestTerminate();
    event->accept();
}

void TCapF::enterEvent(QEnterEvent* event) {
    // DisplayHint reads MouseInside to decide whether to write to the hint line.
    MouseInside = true;
    QMainWindow::enterEvent(event);
}

void TCapF::leaveEvent(QEvent* event) {
    MouseInside = false;
    QMainWindow::leaveEvent(event);
}

void TCapF::requestTerminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void TCapF::Esci1Click() {
    close();
}

void TCapF::DisplayHint() {
    // The hint line changes only while the pointer is over the window and the window is active.
    // While another window, such as the About box, is active, the line keeps its text.
    if (MouseInside && isActiveWindow())
        CapHint->setText(Application::instance()->hint());
}

void TCapF::Aiuto2Click() {
    showHelpContents(QDir(s_.ExeDir).filePath("cap.hlp"));
}

void TCapF::InformazionesuLumetra1Click() {
    s_.SavedRow = StringGrid1->row();
    // The focus is read before the box opens, since opening a modal box takes it away.
    bool gridHadFocus = StringGrid1->hasFocus();
    if (gridHadFocus)
        s_.SavedRow = StringGrid1->row();
    // This hooks DisplayHint again and, if the grid had focus, reruns StringGrid1Enter. It runs
    // both after a normal return and before rethrowing, so the window ends in the same state
    // either way.
    auto afterwards = [&] {
        Application::instance()->setOnHint(guarded([this] { DisplayHint(); }));
        if (gridHadFocus)
            StringGrid1Enter();
    };
    try {
        TAboutBox box(info_, this);
        box.exec();
    } catch (...) {
        afterwards();
        throw;
    }
    afterwards();
}

} // namespace lumetra
