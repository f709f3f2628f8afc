#pragma once

#include "locality/search_modes.h"

#include <QMainWindow>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace lumetra {

class HintLine;
class LocalityView;
class ScrollBar;
class SearchBox;
class StringGrid;
class SuggestionList;
struct RunState;

// The main window: the locality search (its search box, the eight-row result
// grid with its scroll bar and notes line), the menus and the hint line. It
// opens the street window, the detail sheets, the Info box and the help.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(RunState& run, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Set when start-up found the program unable to run, or the window was
    // closed.
    bool terminated() const { return terminated_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectHandlers();
    // Makes the program's folder the working folder, sizes the grid to the
    // screen, opens localita.loc, reads the province table and enters
    // locality mode.
    void start();
    void onShown();
    void requestTerminate();
    void exit();
    // Makes the window's hint line the one that shows the hints: when the
    // window is shown and again when a box that took the hint event over
    // closes.
    void takeHintEvent();
    void showHelp();
    void showAbout();
    void showStreetWindow();
    void openLocalitySheet(int row);

    RunState& run_;
    int screenPpi_ = 96; // the window's pixels per inch, once started
    bool terminated_ = false;
    bool centred_ = false; // placed in the middle of the screen when first shown

    QFrame* searchPanel_;
    QLabel* envelopePicture_;
    QLabel* postmarkPicture_;
    QLabel* searchCaption_;
    SearchBox* searchBox_;
    SuggestionList* suggestions_;
    QFrame* resultsPanel_;
    QLabel* notesLabel_;
    QLineEdit* notesText_;
    QLabel* nameHeading_;
    QLabel* provinceHeading_;
    QLabel* codeHeading_;
    StringGrid* grid_;
    ScrollBar* scrollBar_;
    HintLine* hintLine_;
    QMenu* fileMenu_;
    QMenu* searchMenu_;
    QMenu* helpMenu_;
    QAction* streetsItem_;
    QAction* exitItem_;
    std::array<QAction*, kModeCount> modeItems_; // by ModeId
    QAction* aboutItem_;
    QAction* helpItem_;
    LocalityView* localities_;
};

} // namespace lumetra
