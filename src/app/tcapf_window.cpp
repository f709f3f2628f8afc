// The main window's frame: layout, menus, start-up, hint line, help, About.
#include "app/tcapf.h"

#include "app/disk_text.h"
#include "app/search_box.h"
#include "application.h"
#include "help_viewer.h"
#include "io_error.h"
#include "messages.h"
#include "records.h"
#include "scroll_bar.h"
#include "streets/zonec_state.h"
#include "string_grid.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

// The pictures are compiled into the windows' static library.
static void initArtResources() {
    Q_INIT_RESOURCE(art);
}

namespace lumetra {
namespace {

const QColor kSilver(192, 192, 192);
const QColor kAqua(0, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QFont pixelFont(int pixels, bool bold = false) {
    QFont font("Sans Serif");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setColours(QWidget* w, const QColor& background, const QColor& text = Qt::black) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFrame* sunkenPanel(QWidget* parent, int lineWidth) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(lineWidth);
    return frame;
}

} // namespace

TCapF::TCapF(CapcState& state, ZonecState& zoneState, QWidget* parent)
    : QMainWindow(parent), s_(state), zone_(zoneState) {
    setObjectName("CapF");
    initArtResources();
    buildLayout();
    buildMenus();
    connectHandlers();
    try {
        FormCreate();
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
}

TCapF::~TCapF() {
    FormDestroy();
}

int TCapF::scaled(int value) const {
    return value * logicalDpiY() / 96;
}

void TCapF::buildLayout() {
    setWindowTitle("Lumetra");
    setWindowIcon(QIcon(":/art/lumetra.svg"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* client = new QWidget(this);
    client->setFixedSize(scaled(364), scaled(358));
    setColours(client, kSilver);
    client->setFont(pixelFont(scaled(11)));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Panel2 = sunkenPanel(client, 2);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(0, 0, scaled(364), scaled(145));
    Image3 = new QLabel(Panel2);
    Image3->setObjectName("Image3");
    Image3->setGeometry(scaled(50), scaled(29), scaled(55), scaled(52));
    Image3->setPixmap(QIcon(":/art/image3.svg").pixmap(Image3->size()));
    Image4 = new QLabel(Panel2);
    Image4->setObjectName("Image4");
    Image4->setGeometry(scaled(186), scaled(24), scaled(127), scaled(57));
    Image4->setScaledContents(true);
    Image4->setPixmap(QIcon(":/art/image4.svg").pixmap(Image4->size()));
    Label2 = new QLabel("Località", Panel2);
    Label2->setObjectName("Label2");
    Label2->setGeometry(scaled(16), scaled(100), scaled(49), scaled(16));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* cerca = new SearchBox(Panel2);
    cerca->autoSelect = false;
    Cerca = cerca;
    Cerca->setObjectName("Cerca");
    Cerca->setGeometry(scaled(77), scaled(98), scaled(260), scaled(21));
    setColours(Cerca, kAqua);
    Cerca->setFont(pixelFont(scaled(12), true));
    Cerca->setMaxLength(30);
    setHint(Cerca, "Immetti la Località anche parziale da ricercare");

    Panel1 = sunkenPanel(client, 2);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, scaled(145), scaled(364), scaled(193));
    setColours(Panel1, kSilver);
    Label1 = new QLabel("Note:", Panel1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(scaled(10), scaled(9), scaled(30), scaled(13));
    Label1->setFont(pixelFont(scaled(12)));
    setColours(Label1, kSilver, kBlue);
    Label1->hide();
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(scaled(40), scaled(9), scaled(312), scaled(13));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setTextMargins(0, 0, 0, 0);
    Edit1->setFont(pixelFont(scaled(12)));
    setColours(Edit1, kSilver, kRed);
    Edit1->hide();
    auto heading = [&](const char* name, const char* caption, int x, int w) {
        auto* label = new QLabel(caption, Panel1);
        label->setObjectName(name);
        label->setGeometry(scaled(x), scaled(24), scaled(w), scaled(17));
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setFont(pixelFont(scaled(12), true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    Panel3 = heading("Panel3", "LOCALITA'", 7, 265);
    Panel4 = heading("Panel4", "PV", 272, 24);
    Panel5 = heading("Panel5", "C.A.P.", 296, 44);
    StringGrid1 = new StringGrid(3, Panel1);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setGeometry(scaled(7), scaled(42), scaled(348), scaled(143));
    StringGrid1->setBackground(kAqua);
    StringGrid1->setFont(pixelFont(scaled(11)));
    StringGrid1->setRowCount(8);
    setHint(StringGrid1, "Doppio click o Invio per dettagli");
    ScrollBar1 = new ScrollBar(Panel1);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setGeometry(scaled(340), scaled(24), scaled(17), scaled(161));
    ScrollBar1->setMax(100);
    ScrollBar1->raise();

    CapHint = new QLabel(client);
    CapHint->setObjectName("CapHint");
    CapHint->setGeometry(0, scaled(338), scaled(364), scaled(20));
    CapHint->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CapHint->setAlignment(Qt::AlignCenter);
    CapHint->setFont(pixelFont(scaled(12)));
    setColours(CapHint, kSilver, kNavy);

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
    Guida1 = menu("Guida1", "&Guida");
    InformazionesuLumetra1 = item(Guida1, "InformazionesuLumetra1", "&Info");
    Guida1->addSeparator()->setObjectName("N2");
    Aiuto2 = item(Guida1, "Aiuto2", "&Aiuto");
    Aiuto2->setShortcut(Qt::Key_F1);
    Aiuto2->setShortcutContext(Qt::WindowShortcut);
}

void TCapF::connectHandlers() {
    connect(Stradari1, &QAction::triggered, this, &TCapF::Stradari1Click);
    connect(Esci1, &QAction::triggered, this, &TCapF::Esci1Click);
    connect(perLocalit1, &QAction::triggered, this, &TCapF::perLocalit1Click);
    connect(perCAP1, &QAction::triggered, this, &TCapF::perCAP1Click);
    connect(perProvincia1, &QAction::triggered, this, &TCapF::perProvincia1Click);
    connect(InformazionesuLumetra1, &QAction::triggered, this, &TCapF::InformazionesuLumetra1Click);
    connect(Aiuto2, &QAction::triggered, this, &TCapF::Aiuto2Click);
    connect(Cerca, &QLineEdit::textChanged, this, &TCapF::CercaChange);
    static_cast<SearchBox*>(Cerca)->onKeyDown = [this](int key) { CercaKeyDown(key); };
    StringGrid1->onClick = [this] { StringGrid1Click(); };
    StringGrid1->onDblClick = [this] { StringGrid1DblClick(); };
    StringGrid1->onEnter = [this] { StringGrid1Enter(); };
    StringGrid1->onExit = [this] { StringGrid1Exit(); };
    StringGrid1->onDrawCell = [this](int, int) { StringGrid1DrawCell(); };
    StringGrid1->onKeyDown = [this](int key, Qt::KeyboardModifiers) { StringGrid1KeyDown(key); };
    ScrollBar1->onScroll = [this](int code, int& pos) { ScrollBar1Scroll(code, pos); };
}

void TCapF::FormCreate() {
    if (!QDir::setCurrent(s_.ExeDir))
        throw IoError(s_.ExeDir.toStdString(), "impossibile usarla come cartella di lavoro");
    s_.IndexKeys.clear();
    s_.IndexStarts.clear();
    s_.RowRec.clear();
    s_.RowBil.clear();
    s_.RowNote.clear();
    s_.ProvinceCodes.clear();
    s_.ProvinceNames.clear();
    zone_.StreetKeys.clear();
    zone_.StreetStarts.clear();
    zone_.StreetRowPv.clear();
    zone_.StreetRowCap.clear();
    zone_.StreetRowUff.clear();
    zone_.StreetRowCiv.clear();

    s_.ScreenPPI = logicalDpiY();
    StringGrid1->setColWidth(0, 264 * s_.ScreenPPI / 96);
    StringGrid1->setColWidth(1, 23 * s_.ScreenPPI / 96);
    StringGrid1->setColWidth(2, 52 * s_.ScreenPPI / 96);
    StringGrid1->setDefaultRowHeight(17 * s_.ScreenPPI / 96);

    if (!QFileInfo::exists("localita.loc")) {
        showMessage("Lumetra",
                    "Il database delle località\r(localita.loc)\rè mancante!\rApplicazione non "
                    "eseguibile.",
                    MessageIcon::Stop);
        requestTerminate();
        return;
    }
    if (!s_.files.loc.open("localita.loc", TLocalitaRec::Size))
        throw IoError("localita.loc", "impossibile aprire il file");

    if (QFileInfo::exists("cap.pv")) {
        s_.HasProvinces = true;
        RecordFile pv;
        if (!pv.open("cap.pv", TProvinciaRec::Size))
            throw IoError("cap.pv", "impossibile aprire il file");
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

    perLocalit1Click();
}

void TCapF::FormShow() {
    auto* app = Application::instance();
    app->setOnActivate([this] { AppOnActivate(); });
    app->setOnHint([this] { DisplayHint(); });
    Cerca->setFocus();
}

void TCapF::FormDestroy() {
    s_.IndexKeys.clear();
    s_.IndexStarts.clear();
    s_.RowRec.clear();
    s_.RowBil.clear();
    s_.RowNote.clear();
    s_.ProvinceCodes.clear();
    s_.ProvinceNames.clear();
    auto* app = Application::instance();
    app->setOnActivate({});
    app->setOnHint({});
}

void TCapF::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TCapF::closeEvent(QCloseEvent* event) {
    terminated_ = true;
    event->accept();
}

void TCapF::enterEvent(QEnterEvent* event) {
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
    requestTerminate();
    close();
}

void TCapF::DisplayHint() {
    if (MouseInside && isActiveWindow())
        CapHint->setText(Application::instance()->hint());
}

void TCapF::Aiuto2Click() {
    showHelpContents(QDir(s_.ExeDir).filePath("cap.hlp"));
}

void TCapF::InformazionesuLumetra1Click() {
    s_.SavedRow = StringGrid1->row();
    bool gridHadFocus = StringGrid1->hasFocus();
    if (gridHadFocus)
        s_.SavedRow = StringGrid1->row();
    auto afterwards = [&] {
        Application::instance()->setOnHint([this] { DisplayHint(); });
        if (gridHadFocus)
            StringGrid1Enter();
    };
    try {
        QDialog box(this);
        box.setObjectName("AboutBox");
        box.setWindowTitle("Info");
        box.exec();
    } catch (...) {
        afterwards();
        throw;
    }
    afterwards();
}

} // namespace lumetra
