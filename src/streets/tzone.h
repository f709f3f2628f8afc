#pragma once

#include "toolkit/fixed_dialog.h"
#include "toolkit/scroll_bar.h"

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetra {

class ResultGrid;
class SearchBox;
class StringGrid;
struct StreetPaths;
struct ZonecState;

// The street window: choose one of the cities whose postal code depends on
// the street, then find streets as in the main window, seven rows at a time.
class TZone : public FixedDialog {
    Q_OBJECT
public:
    // exeDir: the program's folder; screenPPI: the main window's pixels per
    // inch, by which the design sizes are scaled.
    TZone(const QString& exeDir, int screenPPI, ZonecState& state, QWidget* parent);
    ~TZone() override;

    QLabel* Image1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* LCapGen;
    QLineEdit* ECapGen;
    QLabel* Label1;
    SearchBox* CercaZona;
    QPushButton* BitBtn1;
    QFrame* Panel2;
    QLabel* Panel4;
    QLabel* Panel5;
    StringGrid* StringGrid2;
    ScrollBar* ScrollBar2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLabel* ZoneHint;

    bool MouseInside = false;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void DisplayHint();
    void ComboBox1Change();
    void CercaZonaChange();
    void CercaZonaKeyDown(int key);
    void ScrollBar2Scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos);

    void StringGrid2Click();
    void StringGrid2Enter();
    void StringGrid2Exit();
    void StringGrid2DrawCell();
    void StringGrid2DblClick();
    void StringGrid2KeyDown(int key);
    void ShowNote(const QString& text);
    void ApplicationActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void arrange(bool cityOpen);
    void hideSearch();
    // Opens the chosen city's files, shows its first page and reads its
    // index; throws IoError when one of them cannot be read.
    void openCity(const StreetPaths& paths);
    // Closes the chosen city's files and empties the grid: nothing of the
    // city stays on screen or open behind it.
    void closeCity();
    // Checked by each action that reads the city's files: when one has been
    // written over since it was opened, the city is chosen again on the
    // files now in place, and the user is told. Returns whether it was.
    bool reopenChangedCity();
    // Empties the grid and the row lists.
    void clearRows();
    // Reads the street at the street file's position into grid row `row` and
    // the row lists, and sets the grid's row count.
    void readRow(int row, int rowCount);
    // The search's fill: up to seven streets from StreetTopRecord (1-based).
    void fill();
    // Re-reads up to seven streets from record s, stopping at the end of the
    // file; `follow` makes each new row the current row. Returns the rows read.
    int reRead(int s, bool follow);

    const QString exeDir_;
    const int screenPPI_;
    ZonecState& s_;
    std::unique_ptr<ResultGrid> grid_;
};

} // namespace lumetra
