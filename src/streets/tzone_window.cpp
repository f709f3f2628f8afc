// The street window's frame: layout, creation, showing, hint line.
#include "search_ui/result_grid.h"
#include "streets/tzone.h"

#include "common/zone_cities.h"
#include "streets/zonec_state.h"
#include "toolkit/application.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"
#include "toolkit/user_action.h"

#include "search_ui/form_builder.h"
#include "search_ui/search_box.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace lumetra {
namespace {

// The city list's entries, all of one height.
class EntryHeight : public QStyledItemDelegate {
public:
    // height: the pixel height of every entry; the width still comes from the default delegate.
    EntryHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    // Only the height is replaced, so entries keep their natural width while matching the height
    // FormCreate scales to the screen.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

} // namespace

// The order matters: buildLayout creates every control and the ResultGrid, connectHandlers wires
// them, and FormCreate then sizes the grid and the city list, each step using the previous ones'
// widgets.
TZone::TZone(const QString& exeDir, int screenPPI, ZonecState& state, QWidget* parent)
    : FixedDialog(parent), exeDir_(exeDir), screenPPI_(screenPPI), s_(state) {
    setObjectName("Zone");
    buildLayout();
    connectHandlers();
    FormCreate();
}

// The saved row lives in the shared state, so resetting it makes the next street window start with
// row 0 highlighted.
TZone::~TZone() {
    FormDestroy();
}

void TZone::buildLayout() {
    setWindowTitle("Ricerca Vie o Piazze");
    // The sizes below are design pixels at 96 per inch, scaled by the form builder from this
    // dialog's vertical logical DPI.
    FormBuilder form(logicalDpiY());
    setFixedSize(form.scaled(443), form.scaled(310));
    setColours(this, colours::Silver);
    setFont(form.font(11));

    Image1 = form.label(this, "Image1", QString(), 24, 12, 55, 52);
    Image1->setPixmap(form.picture("image3", 55, 52));
    Label2 = form.label(this, "Label2", "Città", 128, 51, 40, 16);
    ComboBox1 = new QComboBox(this);
    form.place(ComboBox1, "ComboBox1", 176, 48, 153, 21);
    // Click focus only: tabbing passes the city list by, though hideSearch still gives it the
    // keyboard.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    setColours(ComboBox1, colours::Aqua);
    setHint(ComboBox1, "Seleziona la città di cui vuoi lo stradario");
    // This caption takes nearly the place of Label2; arrange moves the city list and Label2 up to
    // 20 and 23 when a city is open, so at 96 ppi Label2 goes from 51 to 23 and leaves room for
    // the general code.
    LCapGen = form.label(this, "LCapGen", "C.A.P. Generico", 128, 50, 100, 16);
    LCapGen->hide();
    ECapGen = form.field(this, "ECapGen", 240, 47, 89, 21);
    ECapGen->hide();
    Label1 = form.label(this, "Label1", "Cerca", 24, 77, 36, 16);
    Label1->hide();
    SearchBox* cerca = form.searchBox(this, "CercaZona", 64, 74, 265, 21);
    cerca->onKeyDown = guarded([this](int key) { CercaZonaKeyDown(key); });
    CercaZona = cerca;
    CercaZona->setMaxLength(40);
    // Set before connectHandlers wires textChanged, so it runs no search; opening a city clears
    // it.
    CercaZona->setText("CERCAZONA");
    setHint(CercaZona, "Immetti la via o piazza, anche parziale, da ricercare");
    CercaZona->hide();
    BitBtn1 = new QPushButton("&Esci", this);
    form.place(BitBtn1, "BitBtn1", 352, 44, 75, 25);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    BitBtn1->setAutoDefault(false);
    setHint(BitBtn1, "Ritorna a Lumetra");

    // The result panel and everything in it stay hidden until a city's files are open.
    Panel2 = form.sunkenPanel(this, "Panel2", 0, 113, 443, 175);
    Panel2->hide();
    Label3 = form.notesLabel(Panel2, "Label3", "Note :", 8, 3, 36, 14);
    Edit1 = form.notesText(Panel2, "Edit1", Label3, 46, 3, 390, 14);
    Panel4 = form.heading(Panel2, "Panel4", "VIA / PIAZZA", 7, 20, 243);
    Panel5 = form.heading(Panel2, "Panel5", "DENOM. URBANISTICA", 250, 20, 174);
    StringGrid2 = form.grid(Panel2, "StringGrid2", 2, 12, 7, 38, 422, 127);
    ScrollBar2 = form.scrollBar(Panel2, "ScrollBar2", 424, 20, 17, 145);
    ScrollBar2->setMax(0);

    ZoneHint = form.hintLine(this, "ZoneHint", 0, 290, 443, 20);

    // The grid is handed the shared state's saved row and per-row civic numbers, from which it
    // keeps the highlighted row and the notes.
    grid_ = std::make_unique<ResultGrid>(StringGrid2, ScrollBar2, Label3, Edit1, s_.StreetSavedRow,
                                         s_.StreetRowCiv);
}

void TZone::connectHandlers() {
    // activated fires only on a user's choice, not on FormShow's setCurrentIndex(-1), so showing
    // the window opens no city.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(CercaZona, &QLineEdit::textChanged, this, guarded([this] { CercaZonaChange(); }));
    // Exit accepts the dialog, which ends the caller's exec.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    StringGrid2->onClick = guarded([this] { StringGrid2Click(); });
    StringGrid2->onDblClick = guarded([this] { StringGrid2DblClick(); });
    StringGrid2->onEnter = guarded([this] { StringGrid2Enter(); });
    StringGrid2->onExit = guarded([this] { StringGrid2Exit(); });
    StringGrid2->onDrawCell = guarded([this](int, int) { StringGrid2DrawCell(); });
    StringGrid2->onKeyDown =
        guarded([this](int key, Qt::KeyboardModifiers) { StringGrid2KeyDown(key); });
    // A street is copied with its postal code, which the grid does not show.
    StringGrid2->onCopyRow = [this](int row) {
        // value(row) gives an empty string for a row the list does not hold.
        return QStringList{StringGrid2->cell(0, row), StringGrid2->cell(1, row),
                           s_.StreetRowCap.value(row)};
    };
    ScrollBar2->onScroll =
        guarded([this](ScrollBar::ScrollCode code, int& pos) { ScrollBar2Scroll(code, pos); });
}

void TZone::FormCreate() {
    // Application activation is routed to this window, so each new street window takes it over.
    Application::instance()->setOnActivate(guarded([this] { ApplicationActivate(); }));
    // Columns scale by the main window's ppi, not this dialog's DPI: at 144 ppi column 0 is 144 *
    // 242 / 96 = 363 pixels.
    StringGrid2->setColWidth(0, screenPPI_ * 242 / 96);
    StringGrid2->setColWidth(1, screenPPI_ * 178 / 96);
    StringGrid2->setDefaultRowHeight(17 * screenPPI_ / 96);
    // The list owns the delegate as its parent, so it is deleted with the list.
    ComboBox1->setItemDelegate(new EntryHeight(14 * screenPPI_ / 96, ComboBox1));
}

void TZone::FormShow() {
    Application::instance()->setOnHint(guarded([this] { DisplayHint(); }));
    // Cities are appended on each non-spontaneous show, in ZoneCities order, so a list index is a
    // ZoneCities index for ComboBox1Change.
    for (const ZoneCity& city : ZoneCities)
        ComboBox1->addItem(QString::fromUtf8(city.name));
    // No city is selected at first, so the search controls stay hidden until the user picks one.
    ComboBox1->setCurrentIndex(-1);
    arrange(false);
    centreOnScreen(this);
}

void TZone::FormDestroy() {
    s_.StreetSavedRow = 0;
}

void TZone::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only the program's own
    // show runs FormShow, which would otherwise add the cities again.
    if (!event->spontaneous())
        runHandler([this] { FormShow(); });
}

void TZone::enterEvent(QEnterEvent* event) {
    MouseInside = true;
    QDialog::enterEvent(event);
}

void TZone::leaveEvent(QEvent* event) {
    MouseInside = false;
    QDialog::leaveEvent(event);
}

void TZone::DisplayHint() {
    // The hint line changes only while the pointer is over this window and it is active.
    if (MouseInside && isActiveWindow())
        ZoneHint->setText(Application::instance()->hint());
}

void TZone::arrange(bool cityOpen) {
    // With a city open the list and its label rise by 28 design pixels; their x stays as placed.
    int comboTop = cityOpen ? 20 : 48;
    int labelTop = cityOpen ? 23 : 51;
    ComboBox1->move(ComboBox1->x(), screenPPI_ * comboTop / 96);
    Label2->move(Label2->x(), screenPPI_ * labelTop / 96);
}

} // namespace lumetra
