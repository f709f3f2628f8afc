// The About box: layout, activation, hint line, and the handlers that run
// the cover and credits animation and show it.
#include "app/about_box.h"

#include "app/about_animation.h"
#include "app/credits.h"
#include "search_ui/form_builder.h"
#include "search_ui/hint_line.h"
#include "toolkit/application.h"
#include "toolkit/click.h"
#include "toolkit/colour_scheme.h"
#include "toolkit/paint_box.h"
#include "toolkit/timer.h"
#include "toolkit/user_action.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace lumetra {
namespace {

constexpr int kAreaFontPixels = 11; // the credits area's design font, 8 points

QFont qtFont(const CreditsFont& font) {
    QFont f("Sans Serif");
    f.setPixelSize(font.pixels);
    return f;
}

QColor qtColour(CreditsColour colour, const QWidget* area) {
    return designColour(colour == CreditsColour::Red ? colours::Red : colours::Blue, area,
                        QPalette::WindowText);
}

// What the credits area's text takes up, as the area writes it
// (toolkit/paint_box.h: an opaque cell as high as the font's line).
class FontMetrics : public TextMetrics {
public:
    int width(const CreditsFont& font, const std::string& text) const override {
        return QFontMetrics(qtFont(font)).horizontalAdvance(QString::fromStdString(text));
    }
    int cellHeight(const CreditsFont& font) const override {
        return QFontMetrics(qtFont(font)).height();
    }
};

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, designColour(colour, widget, QPalette::WindowText));
    widget->setPalette(p);
}

// Puts inner over the whole of outer but for outer's one-pixel bevel.
void fillBevel(QWidget* inner, const char* name, const QWidget* outer) {
    inner->setObjectName(name);
    inner->setGeometry(1, 1, outer->width() - 2, outer->height() - 2);
}

QFrame* bevelPanel(QWidget* parent, QFrame::Shadow shadow) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(1);
    setColours(panel, colours::Silver);
    return panel;
}

} // namespace

AboutBox::AboutBox(InfoState& state, QWidget* parent, bool geoNames)
    : FixedDialog(parent), metrics_(std::make_unique<FontMetrics>()) {
    setObjectName("AboutBox");
    buildLayout();
    animation_ = std::make_unique<AboutAnimation>(
        state, CoverGeometry{coverPanel_->x(), coverPanel_->width(), coverPicture_->x()},
        creditsArea_->width(), CreditsFont{CreditsColour::Blue, creditsArea_->font().pixelSize()},
        logicalDpiY(), *metrics_, geoNames);
    connectHandlers();
}

AboutBox::~AboutBox() = default;

void AboutBox::buildLayout() {
    setWindowTitle("Info");
    setWindowIcon(FormBuilder::programIcon());
    const FormBuilder form(logicalDpiY());
    setFixedSize(form.scaled(227), form.scaled(185));
    setColours(this, colours::Silver);
    setFont(form.font(kAreaFontPixels));

    // The name twice: white, and red one pixel higher over it.
    nameShadow_ = form.label(this, "ProductName", "Lumetra", 33, 10, 161, 23);
    nameLabel_ = form.label(this, "Label1", "Lumetra", 33, 9, 161, 23);
    for (QLabel* name : {nameShadow_, nameLabel_}) {
        name->setAlignment(Qt::AlignCenter);
        name->setFont(form.font(19, true));
    }
    setTextColour(nameShadow_, Qt::white);
    setTextColour(nameLabel_, colours::Red);
    // In the desktop's colours the name is drawn once, in its text colour.
    nameShadow_->setVisible(!followsDesktopColours());
    versionLabel_ =
        form.label(this, "Label4", QStringLiteral("Versione " LUMETRA_VERSION), 53, 42, 121, 16);
    versionLabel_->setFont(form.font(15, true));
    platformLabel_ = form.label(this, "Label5", "per Linux", 57, 58, 113, 13);
    platformLabel_->setFont(form.font(12));
    platformLabel_->setWordWrap(true);
    // As tall as its lines need, which the design's 13 pixels are not for a
    // font of 12 pixels.
    platformLabel_->resize(platformLabel_->width(),
                           std::max(platformLabel_->height(),
                                    platformLabel_->heightForWidth(platformLabel_->width())));
    for (QLabel* label : {nameLabel_, versionLabel_, platformLabel_})
        setHint(label, "Versione programma");
    for (QLabel* label : {versionLabel_, platformLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        setTextColour(label, colours::Navy);
    }

    creditsFrame_ = bevelPanel(this, QFrame::Sunken);
    form.place(creditsFrame_, "Panel1", 5, 96, 140, 65);
    creditsPanel_ = bevelPanel(creditsFrame_, QFrame::Sunken);
    fillBevel(creditsPanel_, "Panel2", creditsFrame_);
    creditsArea_ = new PaintBox(creditsPanel_);
    fillBevel(creditsArea_, "PaintBox1", creditsPanel_);
    setColours(creditsArea_, colours::Silver, colours::Blue);
    creditsArea_->setFont(form.font(kAreaFontPixels));
    setHint(creditsArea_, "Click per chiudere");
    // The cover lies over the credits area.
    coverPanel_ = bevelPanel(creditsPanel_, QFrame::Raised);
    fillBevel(coverPanel_, "Panel4", creditsPanel_);
    coverPicture_ = form.label(coverPanel_, "Image1", QString(), 51, 14, 33, 33);
    coverPicture_->setPixmap(form.picture("lumetra", 32, 32, devicePixelRatioF()));
    for (QWidget* cover :
         {static_cast<QWidget*>(coverPanel_), static_cast<QWidget*>(coverPicture_)})
        setHint(cover, "Click per altre informazioni sul programma");
    // The keyboard opens the credits too: Tab (not a click) gives the picture
    // the keyboard, and Space or Enter on it does what a click on the cover
    // or on the credits does.
    coverPicture_->setFocusPolicy(Qt::TabFocus);
    coverPicture_->setAccessibleName("Riconoscimenti");
    coverPicture_->installEventFilter(this);
    creditsArea_->setAccessibleName("Riconoscimenti");

    closeButton_ = new QPushButton("&OK", this);
    form.place(closeButton_, "BitBtn1", 160, 116, 52, 25);
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    closeButton_->setDefault(true);
    setHint(closeButton_, "Torna a Lumetra");

    // A little smaller than the box's font, so that the longest hint fits.
    hintLine_ = form.hintLine(this, "InfoHint", 0, 185 - 17, 227, 17);
    hintLine_->setFont(form.font(10));

    creditsTimer_ = new Timer(30, this);
    creditsTimer_->setObjectName("Timer1");
    coverTimer_ = new Timer(40, this);
    coverTimer_->setObjectName("Timer2");
}

void AboutBox::connectHandlers() {
    setOnClick(coverPanel_, guarded([this] { onCoverClicked(); }));
    setOnClick(coverPicture_, guarded([this] { onCoverClicked(); }));
    setOnClick(creditsArea_, guarded([this] { onCreditsClicked(); }));
    connect(closeButton_, &QPushButton::clicked, this, guarded([this] { onCloseClicked(); }));
    creditsTimer_->onTimer = guarded([this] { onCreditsTick(); });
    coverTimer_->onTimer = guarded([this] { onCoverTick(); });
}

bool AboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        runHandler([this] { onActivated(); });
    return handled;
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == coverPicture_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            runHandler([this] { onCoverKey(); });
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreOnScreen(this);
    // The keyboard starts on "OK", the default button; Tab reaches the picture.
    closeButton_->setFocus();
}

bool AboutBox::pointerInside() const {
    return hintLine_->pointerInside();
}

void AboutBox::reject() {
    runHandler([this] { onCloseClicked(); });
}

void AboutBox::onActivated() {
    hintLine_->takeHintEvent();
    animation_->activate();
}

void AboutBox::onCoverClicked() {
    animation_->coverClick();
    showAnimation();
}

void AboutBox::onCoverKey() {
    animation_->coverKey();
    showAnimation();
}

void AboutBox::onCreditsClicked() {
    animation_->creditsClick();
    showAnimation();
}

void AboutBox::onCloseClicked() {
    animation_->ok();
    showAnimation();
    accept();
}

void AboutBox::onCoverTick() {
    animation_->coverTick();
    showAnimation();
}

void AboutBox::onCreditsTick() {
    const CreditsDrawing drawing = animation_->creditsTick();
    creditsArea_->setFont(qtFont(drawing.font));
    setTextColour(creditsArea_, qtColour(drawing.font.colour, creditsArea_));
    for (const CreditsLine& line : drawing.lines)
        creditsArea_->textOut(line.x, line.y, QString::fromStdString(line.text));
    if (drawing.cleared)
        creditsArea_->clear();
    showAnimation();
}

void AboutBox::showAnimation() {
    const CoverGeometry& cover = animation_->cover();
    coverPanel_->setGeometry(cover.left, coverPanel_->y(), cover.width, coverPanel_->height());
    coverPicture_->move(cover.imageLeft, coverPicture_->y());
    creditsTimer_->setEnabled(animation_->creditsTimerRunning());
    coverTimer_->setEnabled(animation_->coverTimerRunning());
}

} // namespace lumetra
