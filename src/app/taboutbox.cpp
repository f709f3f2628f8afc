// The About box: layout, activation, hint line, and the handlers that run
// the cover and credits animation and show it.
#include "app/taboutbox.h"

#include "app/about_animation.h"
#include "app/credits.h"
#include "search_ui/form_builder.h"
#include "toolkit/application.h"
#include "toolkit/click.h"
#include "toolkit/paint_box.h"
#include "toolkit/timer.h"
#include "toolkit/user_action.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace lumetra {
namespace {

constexpr int kAreaFontPixels = 11; // the credits area's design font, 8 points

// Only the pixel size is taken from CreditsFont; its colour is applied separately through qtColour
// and the palette.
QFont qtFont(const CreditsFont& font) {
    QFont f("Sans Serif");
    f.setPixelSize(font.pixels);
    return f;
}

const QColor& qtColour(CreditsColour colour) {
    // Any colour other than Red is drawn in blue.
    return colour == CreditsColour::Red ? colours::Red : colours::Blue;
}

// Measures text in the credits font with Qt's font metrics, so AboutAnimation can lay out credit
// lines without depending on Qt.
class FontWidths : public TextWidths {
public:
    int width(const CreditsFont& font, const std::string& text) const override {
        return QFontMetrics(qtFont(font)).horizontalAdvance(QString::fromStdString(text));
    }
};

void setTextColour(QWidget* widget, const QColor& colour) {
    // The widget's palette is copied, changed in its WindowText role and set back, so the widget's
    // other colours are kept.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

// Puts inner over the whole of outer but for outer's one-pixel bevel.
void fillBevel(QWidget* inner, const char* name, const QWidget* outer) {
    inner->setObjectName(name);
    // The inner widget is a child of outer, so for an outer 140 by 65 it sits at 1,1 and measures
    // 138 by 63.
    inner->setGeometry(1, 1, outer->width() - 2, outer->height() - 2);
}

QFrame* bevelPanel(QWidget* parent, QFrame::Shadow shadow) {
    // Each panel has a one-pixel line, matching the one-pixel inset that fillBevel leaves.
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(1);
    setColours(panel, colours::Silver);
    return panel;
}

} // namespace

TAboutBox::TAboutBox(InfoState& state, QWidget* parent)
    : FixedDialog(parent), widths_(std::make_unique<FontWidths>()) {
    setObjectName("AboutBox");
    buildLayout();
    // Made after buildLayout, because it reads the cover's and picture's positions and the credits
    // area's width and font; widths_ is declared before animation_, so it outlives the animation
    // that holds a reference to it.
    animation_ = std::make_unique<AboutAnimation>(
        state, CoverGeometry{Panel4->x(), Panel4->width(), Image1->x()}, PaintBox1->width(),
        CreditsFont{CreditsColour::Blue, PaintBox1->font().pixelSize()}, logicalDpiY(), *widths_);
    connectHandlers();
}

// Defined here, where AboutAnimation and TextWidths are complete, as the unique_ptr members need
// for their deletion.
TAboutBox::~TAboutBox() = default;

void TAboutBox::buildLayout() {
    setWindowTitle("Info");
    setWindowIcon(FormBuilder::programIcon());
    const FormBuilder form(logicalDpiY());
    setFixedSize(form.scaled(227), form.scaled(185));
    setColours(this, colours::Silver);
    setFont(form.font(kAreaFontPixels));

    // The name twice: white, and red one pixel higher over it.
    ProductName = form.label(this, "ProductName", "Lumetra", 33, 10, 161, 23);
    Label1 = form.label(this, "Label1", "Lumetra", 33, 9, 161, 23);
    for (QLabel* name : {ProductName, Label1}) {
        name->setAlignment(Qt::AlignCenter);
        name->setFont(form.font(19, true));
    }
    setTextColour(ProductName, Qt::white);
    setTextColour(Label1, colours::Red);
    Label4 =
        form.label(this, "Label4", QStringLiteral("Versione " LUMETRA_VERSION), 53, 42, 121, 16);
    Label4->setFont(form.font(15, true));
    Label5 = form.label(this, "Label5", "per Linux", 57, 58, 113, 13);
    Label5->setFont(form.font(12));
    Label5->setWordWrap(true);
    for (QLabel* label : {Label1, Label4, Label5})
        setHint(label, "Versione programma");
    for (QLabel* label : {Label4, Label5}) {
        label->setAlignment(Qt::AlignCenter);
        setTextColour(label, colours::Navy);
    }

    Panel1 = bevelPanel(this, QFrame::Sunken);
    form.place(Panel1, "Panel1", 5, 96, 140, 65);
    Panel2 = bevelPanel(Panel1, QFrame::Sunken);
    fillBevel(Panel2, "Panel2", Panel1);
    PaintBox1 = new PaintBox(Panel2);
    // The credits are drawn on PaintBox1, which fills Panel2 inside its bevel.
    fillBevel(PaintBox1, "PaintBox1", Panel2);
    setColours(PaintBox1, colours::Silver, colours::Blue);
    PaintBox1->setFont(form.font(kAreaFontPixels));
    setHint(PaintBox1, "Click per chiudere");
    // The cover lies over the credits area.
    Panel4 = bevelPanel(Panel2, QFrame::Raised);
    // Panel4 is created after PaintBox1 as its sibling in Panel2, so it is stacked above it and
    // hides the credits until it slides.
    fillBevel(Panel4, "Panel4", Panel2);
    Image1 = form.label(Panel4, "Image1", QString(), 51, 14, 33, 33);
    Image1->setPixmap(form.picture("lumetra", 32, 32));
    for (QWidget* cover : {static_cast<QWidget*>(Panel4), static_cast<QWidget*>(Image1)})
        setHint(cover, "Click per altre informazioni sul programma");

    BitBtn1 = new QPushButton("&OK", this);
    form.place(BitBtn1, "BitBtn1", 160, 116, 52, 25);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn1->setDefault(true);
    setHint(BitBtn1, "Torna a Lumetra");

    // A little smaller than the box's font, so that the longest hint fits.
    InfoHint = form.hintLine(this, "InfoHint", 0, 185 - 17, 227, 17);
    InfoHint->setFont(form.font(10));

    // Timer1 drives the credits through Timer1Timer and Timer2 the cover through Timer2Timer;
    // showAnimation turns each on or off as the animation says.
    Timer1 = new Timer(30, this);
    Timer1->setObjectName("Timer1");
    Timer2 = new Timer(40, this);
    Timer2->setObjectName("Timer2");
}

void TAboutBox::connectHandlers() {
    setOnClick(Panel4, guarded([this] { Panel4Click(); }));
    // The picture lies on the cover, so a click on it acts as a click on the cover.
    setOnClick(Image1, guarded([this] { Panel4Click(); }));
    setOnClick(PaintBox1, guarded([this] { PaintBox1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    Timer1->onTimer = guarded([this] { Timer1Timer(); });
    Timer2->onTimer = guarded([this] { Timer2Timer(); });
}

bool TAboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // On every activation, not only the first, the box takes back the hint callback and resumes
    // its animation.
    if (event->type() == QEvent::WindowActivate)
        runHandler([this] { FormActivate(); });
    return handled;
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(this);
}

void TAboutBox::enterEvent(QEnterEvent* event) {
    // DisplayHint reads this to show hints only while the pointer is over the box.
    MouseInside = true;
    QDialog::enterEvent(event);
}

void TAboutBox::leaveEvent(QEvent* event) {
    MouseInside = false;
    QDialog::leaveEvent(event);
}

void TAboutBox::reject() {
    // Escape and the window manager's close both arrive here; BitBtn1Click accepts the box itself,
    // so the base reject is never called.
    runHandler([this] { BitBtn1Click(); });
}

void TAboutBox::FormActivate() {
    // Replaces the application's hint callback, which the main window takes back through
    // takeHintEvent when the box ends.
    Application::instance()->setOnHint(guarded([this] { DisplayHint(); }));
    animation_->activate();
}

void TAboutBox::DisplayHint() {
    if (MouseInside && isActiveWindow())
        InfoHint->setText(Application::instance()->hint());
}

void TAboutBox::Panel4Click() {
    animation_->coverClick();
    showAnimation();
}

void TAboutBox::PaintBox1Click() {
    animation_->creditsClick();
    showAnimation();
}

void TAboutBox::BitBtn1Click() {
    animation_->ok();
    // The animation is told of the close and shown before accept, so InfoState holds the ended
    // state for the next box.
    showAnimation();
    accept();
}

void TAboutBox::Timer2Timer() {
    animation_->coverTick();
    showAnimation();
}

void TAboutBox::Timer1Timer() {
    const CreditsDrawing drawing = animation_->creditsTick();
    // The font and colour go on the paint box before the lines are drawn with them.
    PaintBox1->setFont(qtFont(drawing.font));
    setTextColour(PaintBox1, qtColour(drawing.font.colour));
    for (const CreditsLine& line : drawing.lines)
        PaintBox1->textOut(line.x, line.y, QString::fromStdString(line.text));
    if (drawing.cleared)
        PaintBox1->clear();
    showAnimation();
}

void TAboutBox::showAnimation() {
    const CoverGeometry& cover = animation_->cover();
    // Only the cover's left edge and width change; its top and height stay as laid out.
    Panel4->setGeometry(cover.left, Panel4->y(), cover.width, Panel4->height());
    Image1->move(cover.imageLeft, Image1->y());
    Timer1->setEnabled(animation_->timer1Enabled());
    Timer2->setEnabled(animation_->timer2Enabled());
}

} // namespace lumetra
