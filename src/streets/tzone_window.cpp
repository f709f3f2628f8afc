// The street window's frame: layout, creation, showing, hint line.
#include "streets/tzone.h"

#include "app/capc_state.h"
#include "application.h"
#include "scroll_bar.h"
#include "streets/zonec_state.h"
#include "string_grid.h"
#include "zone_cities.h"

#include "app/search_box.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>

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
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

TZone::TZone(CapcState& main, ZonecState& state, QWidget* parent)
    : QDialog(parent), main_(main), s_(state) {
    setObjectName("Zone");
    buildLayout();
    connectHandlers();
    FormCreate();
}

TZone::~TZone() {
    FormDestroy();
}

int TZone::scaled(int value) const {
    return value * logicalDpiY() / 96;
}

void TZone::buildLayout() {
    setWindowTitle("Ricerca Vie o Piazze");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(scaled(443), scaled(310));
    setColours(this, kSilver);
    setFont(pixelFont(scaled(11)));

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(scaled(24), scaled(12), scaled(55), scaled(52));
    Image1->setPixmap(QIcon(":/art/image3.svg").pixmap(Image1->size()));
    Label2 = new QLabel("Città", this);
    Label2->setObjectName("Label2");
    Label2->move(scaled(128), scaled(51));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(scaled(176), scaled(48), scaled(153), scaled(21));
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    setColours(ComboBox1, kAqua);
    setHint(ComboBox1, "Seleziona la città di cui vuoi lo stradario");
    LCapGen = new QLabel("C.A.P. Generico", this);
    LCapGen->setObjectName("LCapGen");
    LCapGen->move(scaled(128), scaled(50));
    LCapGen->hide();
    ECapGen = new QLineEdit(this);
    ECapGen->setObjectName("ECapGen");
    ECapGen->setGeometry(scaled(240), scaled(47), scaled(89), scaled(21));
    ECapGen->setReadOnly(true);
    ECapGen->setFocusPolicy(Qt::ClickFocus);
    setColours(ECapGen, kAqua);
    ECapGen->hide();
    Label1 = new QLabel("Cerca", this);
    Label1->setObjectName("Label1");
    Label1->move(scaled(24), scaled(77));
    Label1->hide();
    auto* cerca = new SearchBox(this);
    CercaZona = cerca;
    CercaZona->setObjectName("CercaZona");
    CercaZona->setGeometry(scaled(64), scaled(74), scaled(265), scaled(21));
    CercaZona->setMaxLength(40);
    CercaZona->setText("CERCAZONA");
    CercaZona->setFont(pixelFont(scaled(12), true));
    setColours(CercaZona, kAqua);
    setHint(CercaZona, "Immetti la via o piazza, anche parziale, da ricercare");
    CercaZona->hide();
    BitBtn1 = new QPushButton("&Esci", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(scaled(352), scaled(44), scaled(75), scaled(25));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    setHint(BitBtn1, "Ritorna a Lumetra");

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(0, scaled(113), scaled(443), scaled(175));
    Panel2->hide();
    Label3 = new QLabel("Note :", Panel2);
    Label3->setObjectName("Label3");
    Label3->setGeometry(scaled(8), scaled(3), scaled(36), scaled(14));
    Label3->setFont(pixelFont(scaled(12)));
    setColours(Label3, kSilver, kBlue);
    Label3->hide();
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(scaled(46), scaled(3), scaled(390), scaled(14));
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setFont(pixelFont(scaled(12)));
    setColours(Edit1, kSilver, kRed);
    auto heading = [&](const char* name, const char* caption, int x, int w) {
        auto* label = new QLabel(caption, Panel2);
        label->setObjectName(name);
        label->setGeometry(scaled(x), scaled(20), scaled(w), scaled(17));
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label->setFont(pixelFont(scaled(12), true));
        return label;
    };
    Panel4 = heading("Panel4", "VIA / PIAZZA", 7, 243);
    Panel5 = heading("Panel5", "DENOM. URBANISTICA", 250, 174);
    StringGrid2 = new StringGrid(2, Panel2);
    StringGrid2->setObjectName("StringGrid2");
    StringGrid2->setGeometry(scaled(7), scaled(38), scaled(422), scaled(127));
    StringGrid2->setBackground(kAqua);
    StringGrid2->setFont(pixelFont(scaled(12)));
    StringGrid2->setRowCount(8);
    setHint(StringGrid2, "Doppio click o Invio per dettagli");
    ScrollBar2 = new ScrollBar(Panel2);
    ScrollBar2->setObjectName("ScrollBar2");
    ScrollBar2->setGeometry(scaled(424), scaled(20), scaled(17), scaled(145));
    ScrollBar2->setMax(0);
    ScrollBar2->raise();

    ZoneHint = new QLabel(this);
    ZoneHint->setObjectName("ZoneHint");
    ZoneHint->setGeometry(0, scaled(290), scaled(443), scaled(20));
    ZoneHint->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ZoneHint->setAlignment(Qt::AlignCenter);
    ZoneHint->setFont(pixelFont(scaled(12)));
    setColours(ZoneHint, kSilver, kNavy);

    grid_ = std::make_unique<ResultGrid>(StringGrid2, ScrollBar2, Label3, Edit1, s_.StreetSavedRow,
                                         s_.StreetRowCiv);
}

void TZone::connectHandlers() {
    connect(ComboBox1, &QComboBox::activated, this, &TZone::ComboBox1Change);
    connect(CercaZona, &QLineEdit::textChanged, this, &TZone::CercaZonaChange);
    static_cast<SearchBox*>(CercaZona)->onKeyDown = [this](int key) { CercaZonaKeyDown(key); };
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    StringGrid2->onClick = [this] { StringGrid2Click(); };
    StringGrid2->onDblClick = [this] { StringGrid2DblClick(); };
    StringGrid2->onEnter = [this] { StringGrid2Enter(); };
    StringGrid2->onExit = [this] { StringGrid2Exit(); };
    StringGrid2->onDrawCell = [this](int, int) { StringGrid2DrawCell(); };
    StringGrid2->onKeyDown = [this](int key, Qt::KeyboardModifiers) { StringGrid2KeyDown(key); };
    ScrollBar2->onScroll = [this](int code, int& pos) { ScrollBar2Scroll(code, pos); };
}

void TZone::FormCreate() {
    Application::instance()->setOnActivate([this] { ApplicationActivate(); });
    StringGrid2->setColWidth(0, main_.ScreenPPI * 242 / 96);
    StringGrid2->setColWidth(1, main_.ScreenPPI * 178 / 96);
    StringGrid2->setDefaultRowHeight(17 * main_.ScreenPPI / 96);
    if (auto* view = qobject_cast<QListView*>(ComboBox1->view()))
        view->setGridSize(QSize(0, 14 * main_.ScreenPPI / 96));
}

void TZone::FormShow() {
    Application::instance()->setOnHint([this] { DisplayHint(); });
    for (const ZoneCity& city : ZoneCities)
        ComboBox1->addItem(QString::fromUtf8(city.name));
    ComboBox1->setCurrentIndex(-1);
    arrange(false);
}

void TZone::FormDestroy() {
    s_.StreetSavedRow = 0;
}

void TZone::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TZone::enterEvent(QEnterEvent* event) {
    MouseInside = true;
    QDialog::enterEvent(event);
}

void TZone::leaveEvent(QEvent* event) {
    MouseInside = false;
    QDialog::leaveEvent(event);
}

// The window closes by its "Esci" button only: Escape does not close it.
void TZone::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void TZone::DisplayHint() {
    if (MouseInside && isActiveWindow())
        ZoneHint->setText(Application::instance()->hint());
}

void TZone::arrange(bool cityOpen) {
    int comboTop = cityOpen ? 20 : 48;
    int labelTop = cityOpen ? 23 : 51;
    ComboBox1->move(ComboBox1->x(), main_.ScreenPPI * comboTop / 96);
    Label2->move(Label2->x(), main_.ScreenPPI * labelTop / 96);
}

} // namespace lumetra
