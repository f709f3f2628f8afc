#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumetra {

class BevelPanel;
class HintLine;
class ScrollBar;
class SearchBox;
class StringGrid;

namespace colours {
inline const QColor Silver(192, 192, 192);
inline const QColor Aqua(0, 255, 255);
inline const QColor Navy(0, 0, 128);
inline const QColor Blue(0, 0, 255);
inline const QColor Red(255, 0, 0);
} // namespace colours

// Background and text colours of a control, and of the buttons in it. On a
// dark or high-contrast desktop (toolkit/colour_scheme.h) the control keeps
// the desktop's palette: the design's aqua becomes its base colour, the other
// backgrounds its window colour, each with the palette's own text colour.
void setColours(QWidget* widget, const QColor& background, const QColor& text = Qt::black);
// A colour of the design, or on a dark or high-contrast desktop the colour
// of that role in the widget's palette.
QColor designColour(const QColor& colour, const QWidget* widget, QPalette::ColorRole role);

// Puts a window in the middle of its screen's available area.
void centreOnScreen(QWidget* window);

// Places the controls of a window at their design positions and sizes, given
// at 96 pixels per inch, scaled to the screen's resolution; fonts are given by
// their pixel height at 96 pixels per inch. The controls the search windows
// share take the same look in both.
class FormBuilder {
public:
    explicit FormBuilder(int pixelsPerInch) : ppi_(pixelsPerInch) {}

    int scaled(int value) const { return value * ppi_ / 96; }
    QFont font(int pixels, bool bold = false) const;
    // One of the program's pictures (search_ui/art), w × h at 96 pixels per
    // inch, scaled to the screen's resolution keeping its proportions, for a
    // screen of devicePixelRatio device pixels to the pixel: it takes up the
    // same room whatever the ratio and is drawn from the art of twice the
    // size wherever the screen has more device pixels than the design.
    QPixmap picture(const char* name, int w, int h, qreal devicePixelRatio) const;
    // The program's icon, for the title bars.
    static QIcon programIcon();
    // Names a control and puts it at (x, y) with size w × h.
    void place(QWidget* control, const char* name, int x, int y, int w, int h) const;

    QFrame* sunkenPanel(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    QLabel* label(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                  int h) const;
    // A label on one line that grows to its caption, as the original
    // platform's labels do, where the running font needs more room than the
    // design.
    QLabel* fittedLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                        int w, int h) const;
    // A search box: aqua, bold text 12 pixels high.
    SearchBox* searchBox(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    // A column heading over a result grid: a raised panel, bold, 12 pixels
    // high, its caption 2 pixels inside the bevel so that it fits the panel.
    QLabel* heading(QWidget* parent, const char* name, const QString& caption, int x, int y,
                    int w) const;
    // The notes line above a result grid: a blue caption and a red read-only
    // text on the panel's silver, both hidden at first. The caption is as wide
    // as its text at least; the text starts clear of it, keeping its right
    // edge, where the design font would have left no room.
    QLabel* notesLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                       int w, int h) const;
    QLineEdit* notesText(QWidget* parent, const char* name, const QLabel* caption, int x, int y,
                         int w, int h) const;
    StringGrid* grid(QWidget* parent, const char* name, int columns, int fontPixels, int x, int y,
                     int w, int h) const;
    ScrollBar* scrollBar(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    // A window's hint line (search_ui/hint_line.h): a sunken panel with
    // centred navy text, watching the window parent lies in.
    HintLine* hintLine(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    // A silver panel with a lowered outer and a raised inner bevel.
    BevelPanel* bevelPanel(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    // A single-line read-only field on aqua. Tab reaches it, and its text
    // can be selected and copied.
    QLineEdit* field(QWidget* parent, const char* name, int x, int y, int w, int h) const;
    // A push button; an ampersand in the caption marks its access key.
    QPushButton* button(QWidget* parent, const char* name, const QString& caption, bool bold, int x,
                        int y, int w, int h) const;

private:
    int ppi_;
};

} // namespace lumetra
