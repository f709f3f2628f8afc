/*
 * Builds the search windows' controls at their design positions and gives them shared fonts,
 * colours and pictures. Every control method goes through place, which names the control and turns
 * each design value into value * ppi / 96, so 100 becomes 150 at 144 pixels per inch. Colours go
 * through setColours and designColour, which give way to the desktop's palette when
 * followsDesktopColours holds. Pictures come from resources compiled into the library, registered
 * once before the first read, and are sized for the screen's device-pixel ratio.
 */
#include "search_ui/form_builder.h"

#include "search_ui/hint_line.h"
#include "search_ui/search_box.h"
#include "toolkit/application.h"
#include "toolkit/bevel_panel.h"
#include "toolkit/colour_scheme.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/string_grid.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSizeF>

#include <algorithm>

// The pictures are compiled into this static library: its resources are
// registered before the first picture is read.
static void registerArt() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
    // lumetra.
    Q_INIT_RESOURCE(art);
}

namespace lumetra {

void setColours(QWidget* widget, const QColor& background, const QColor& text) {
    // Without auto-fill the widget would not paint the Window colour set below, and the parent's
    // background would show through.
    widget->setAutoFillBackground(true);
    // Here the palette is left untouched. Only an aqua background is moved to the Base role, so
    // fields and grids take the desktop's base colour.
    if (followsDesktopColours()) {
        // The desktop's palette as it is: the fields and grids on its base
        // colour, everything else on its window colour, each with its text.
        if (background == colours::Aqua)
            widget->setBackgroundRole(QPalette::Base);
        return;
    }
    // The background goes into Window, Base and Button because labels and panels paint Window,
    // line edits paint Base and buttons paint Button.
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    widget->setPalette(p);
}

// This is for controls that take a colour directly rather than through their palette, such as the
// grid's background.
QColor designColour(const QColor& colour, const QWidget* widget, QPalette::ColorRole role) {
    return followsDesktopColours() ? widget->palette().color(role) : colour;
}

void centreOnScreen(QWidget* window) {
    // The window is sized first so that the frame geometry read next is its final size.
    window->adjustSize();
    QRect frame = window->frameGeometry();
    // Centring the frame rather than the client area keeps the title bar inside the screen's
    // available area as well.
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
}

namespace {

// A picture as the build drew it, at its design size or twice it. Read as
// PNG by name, so that Qt loads none of its image plugins to guess the format.
QPixmap art(const char* name, bool twice) {
    // The static local is initialised once, on the first call, so the resources are registered
    // exactly once and before any read.
    [[maybe_unused]] static const bool registered = (registerArt(), true);
    QImageReader reader(QStringLiteral(":/art/%1%2.png")
                            .arg(QLatin1String(name), twice ? QStringLiteral("@2x") : QString()),
                        "png");
    // With auto-detection off, the reader trusts the "png" format given above instead of probing
    // the file.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap FormBuilder::picture(const char* name, int w, int h, qreal devicePixelRatio) const {
    // The room is the design size in screen pixels; at 144 pixels per inch, 32 × 32 becomes 48 ×
    // 48.
    const QSize room(scaled(w), scaled(h));
    // Under Qt's own scaling the resolution stays at its design value and the
    // device-pixel ratio grows instead.
    const QSizeF devicePixels = QSizeF(room) * devicePixelRatio;
    // The device pixels are compared with the design size, not with the room. At 96 pixels per
    // inch and ratio 1, 32 is not above 32, so the design art is read; at ratio 2 it is 64, so the
    // @2x art is read.
    QPixmap drawn = art(name, devicePixels.width() > w || devicePixels.height() > h);
    // The reader marks a file named "@2x" as drawn for a ratio of 2; the
    // ratio the picture is drawn for is set below, once it has its size.
    drawn.setDevicePixelRatio(1);
    // The room the picture takes up is the same whatever the ratio: the
    // art's proportions within the layout's room.
    const QSize shown = drawn.size().scaled(room, Qt::KeepAspectRatio);
    // The size in device pixels is the shown size times the ratio. At ratio 2 a 32 × 32 room needs
    // 64 × 64, which the @2x art already has, so no rescale follows.
    const QSize size = (QSizeF(shown) * devicePixelRatio).toSize();
    // The picture is rescaled only on a mismatch. At 144 pixels per inch, ratio 1, 64 × 64 art is
    // smoothed down to 48 × 48.
    if (drawn.size() != size)
        drawn = drawn.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The ratio makes the painter draw the picture at shown size, not at its device-pixel size.
    drawn.setDevicePixelRatio(devicePixelRatio);
    return drawn;
}

// The icon holds both sizes so that QIcon can pick the nearer one for each title bar. Nothing
// depends on the screen's resolution, hence static.
QIcon FormBuilder::programIcon() {
    QIcon icon;
    icon.addPixmap(art("lumetra", false));
    icon.addPixmap(art("lumetra", true));
    return icon;
}

QFont FormBuilder::font(int pixels, bool bold) const {
    QFont f("Sans Serif");
    // A pixel size rather than a point size lets the height follow scaled(); 12 becomes 15 at 120
    // pixels per inch.
    f.setPixelSize(scaled(pixels));
    f.setBold(bold);
    return f;
}

void FormBuilder::place(QWidget* control, const char* name, int x, int y, int w, int h) const {
    control->setObjectName(name);
    // Integer division truncates: at 120 pixels per inch a width of 75 becomes 93, not 94.
    control->setGeometry(scaled(x), scaled(y), scaled(w), scaled(h));
}

QFrame* FormBuilder::sunkenPanel(QWidget* parent, const char* name, int x, int y, int w,
                                 int h) const {
    auto* frame = new QFrame(parent);
    place(frame, name, x, y, w, h);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The line width is not scaled, so the bevel stays two pixels at any resolution.
    frame->setLineWidth(2);
    return frame;
}

QLabel* FormBuilder::label(QWidget* parent, const char* name, const QString& caption, int x, int y,
                           int w, int h) const {
    auto* label = new QLabel(caption, parent);
    place(label, name, x, y, w, h);
    return label;
}

QLabel* FormBuilder::fittedLabel(QWidget* parent, const char* name, const QString& caption, int x,
                                 int y, int w, int h) const {
    QLabel* fitted = label(parent, name, caption, x, y, w, h);
    // The label only ever grows. It takes the wider of its design width and its caption's size
    // hint and keeps its design height.
    fitted->resize(std::max(fitted->width(), fitted->sizeHint().width()), fitted->height());
    return fitted;
}

SearchBox* FormBuilder::searchBox(QWidget* parent, const char* name, int x, int y, int w,
                                  int h) const {
    auto* box = new SearchBox(parent);
    place(box, name, x, y, w, h);
    // The text colour is left at its default of black.
    setColours(box, colours::Aqua);
    box->setFont(font(12, true));
    return box;
}

QLabel* FormBuilder::heading(QWidget* parent, const char* name, const QString& caption, int x,
                             int y, int w) const {
    // The height is fixed at 17 design pixels for every heading.
    QLabel* heading = label(parent, name, caption, x, y, w, 17);
    heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
    heading->setFont(font(12, true));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setIndent(scaled(2));
    return heading;
}

QLabel* FormBuilder::notesLabel(QWidget* parent, const char* name, const QString& caption, int x,
                                int y, int w, int h) const {
    QLabel* notes = label(parent, name, caption, x, y, w, h);
    notes->setFont(font(12));
    // Like fittedLabel, the caption grows to its text but never shrinks below the design width.
    notes->resize(std::max(notes->width(), notes->sizeHint().width()), notes->height());
    setColours(notes, colours::Silver, colours::Blue);
    // It starts hidden, as the text beside it does, until a caller shows the notes line.
    notes->hide();
    return notes;
}

QLineEdit* FormBuilder::notesText(QWidget* parent, const char* name, const QLabel* caption, int x,
                                  int y, int w, int h) const {
    auto* text = new QLineEdit(parent);
    place(text, name, x, y, w, h);
    // QRect::right() is one less than x + width, so 1 is added before the 2-pixel gap. For a
    // caption at x 10, width 50, clear is 62 at 96 pixels per inch; a text placed at 55 with width
    // 100 moves to 62 with width 93, keeping its right edge at 155.
    const int clear = caption->geometry().right() + 1 + scaled(2);
    if (text->x() < clear)
        text->setGeometry(clear, text->y(), text->width() - (clear - text->x()), text->height());
    text->setReadOnly(true);
    text->setFrame(false);
    // With click focus only, Tab passes the text by, but a click can still select and copy it.
    text->setFocusPolicy(Qt::ClickFocus);
    text->setTextMargins(0, 0, 0, 0);
    text->setFont(font(12));
    setColours(text, colours::Silver, colours::Red);
    text->hide();
    return text;
}

StringGrid* FormBuilder::grid(QWidget* parent, const char* name, int columns, int fontPixels, int x,
                              int y, int w, int h) const {
    auto* grid = new StringGrid(columns, parent);
    place(grid, name, x, y, w, h);
    // StringGrid takes its background as a colour, so the desktop case goes through designColour
    // rather than setColours.
    grid->setBackground(designColour(colours::Aqua, grid, QPalette::Base));
    grid->setFont(font(fontPixels));
    grid->setRowCount(8);
    setHint(grid, "Doppio click o Invio per dettagli");
    return grid;
}

ScrollBar* FormBuilder::scrollBar(QWidget* parent, const char* name, int x, int y, int w,
                                  int h) const {
    auto* bar = new ScrollBar(parent);
    place(bar, name, x, y, w, h);
    // Raising the bar puts it above siblings created earlier, such as a grid it overlaps.
    bar->raise();
    return bar;
}

HintLine* FormBuilder::hintLine(QWidget* parent, const char* name, int x, int y, int w,
                                int h) const {
    // The line watches the top-level window holding parent, while parent only contains it.
    auto* line = new HintLine(parent->window(), parent);
    place(line, name, x, y, w, h);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setAlignment(Qt::AlignCenter);
    line->setAccessibleName("Riga di aiuto");
    line->setFont(font(12));
    setColours(line, colours::Silver, colours::Navy);
    return line;
}

BevelPanel* FormBuilder::bevelPanel(QWidget* parent, const char* name, int x, int y, int w,
                                    int h) const {
    auto* panel = new BevelPanel(1, parent);
    place(panel, name, x, y, w, h);
    setColours(panel, colours::Silver);
    return panel;
}

QLineEdit* FormBuilder::field(QWidget* parent, const char* name, int x, int y, int w, int h) const {
    auto* field = new QLineEdit(parent);
    place(field, name, x, y, w, h);
    // Only the read-only flag is set; the focus policy stays at its default, so Tab still reaches
    // the field.
    field->setReadOnly(true);
    setColours(field, colours::Aqua);
    return field;
}

QPushButton* FormBuilder::button(QWidget* parent, const char* name, const QString& caption,
                                 bool bold, int x, int y, int w, int h) const {
    auto* button = new QPushButton(caption, parent);
    place(button, name, x, y, w, h);
    // Buttons use an 11-pixel font, where the other controls use 12.
    button->setFont(font(11, bold));
    return button;
}

} // namespace lumetra
