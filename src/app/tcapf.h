#pragma once

#include "locality/search_modes.h"
#include "toolkit/scroll_bar.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace lumetra {

class ResultGrid;
class SearchBox;
class StringGrid;
struct CapcState;
struct InfoState;
struct ZonecState;

// The main window: the search box, the eight-row result grid with its scroll
// bar and notes line, the menus and the hint line.
class TCapF : public QMainWindow {
    Q_OBJECT
public:
    TCapF(CapcState& state, ZonecState& zoneState, InfoState& infoState, QWidget* parent = nullptr);
    ~TCapF() override;

    // Set when start-up found the program unable to run, or "Esci" was chosen.
    bool terminated() const { return terminated_; }

    // Controls, by their names.
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* Image3;
    QLabel* Image4;
    QLabel* Label2;
    SearchBox* Cerca;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Panel3;
    QLabel* Panel4;
    QLabel* Panel5;
    StringGrid* StringGrid1;
    ScrollBar* ScrollBar1;
    QLabel* CapHint;
    QMenu* File1;
    QMenu* Ricerca1;
    QMenu* Guida1;
    QAction* Stradari1;
    QAction* Esci1;
    QAction* perLocalit1;
    QAction* perCAP1;
    QAction* perProvincia1;
    QAction* InformazionesuLumetra1;
    QAction* Aiuto2;

    bool MouseInside = false;

    // Window (app/).
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Esci1Click();
    void Aiuto2Click();
    void InformazionesuLumetra1Click();
    void DisplayHint();
    void Stradari1Click();

    // Search (locality/).
    void perLocalit1Click();
    void perCAP1Click();
    void perProvincia1Click();
    void CercaChange();
    void CercaKeyDown(int key);
    // Clears the result window and shows the entries of the active ordering
    // from position s; afterRow runs after each row with the rows filled so
    // far. Returns the number of rows filled.
    int WindowFill(int s, const std::function<void(int)>& afterRow = {});
    void ScrollBar1Scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos);

    // Grid (sheets/).
    void StringGrid1Click();
    void StringGrid1Enter();
    void StringGrid1Exit();
    void StringGrid1DrawCell();
    void StringGrid1DblClick();
    void StringGrid1KeyDown(int key);
    void ShowNote(const QString& text);
    void AppOnActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectHandlers();
    void requestTerminate();
    void clearLists();
    void switchMode(ModeId mode);
    // Closes the files of a data set written over in place and empties the
    // window: no mode is loaded until one is entered again.
    void forgetSet();
    // Checked by each action that reads the data: when a file the active
    // mode reads has been written over since it was opened, the mode is
    // entered again on the files now in place, and the user is told.
    // Returns whether it was.
    bool reopenChangedSet();
    // Checks the "&Ricerca" item of the mode in use.
    void markMode();
    void resetRowNotes();
    void fillWithThumb(int s);

    CapcState& s_;
    ZonecState& zone_;
    InfoState& info_; // handed to each About box
    std::unique_ptr<ResultGrid> grid_;
    bool terminated_ = false;
    bool centred_ = false; // placed in the middle of the screen when first shown
};

} // namespace lumetra
