#pragma once

#include "locality/search_modes.h"
#include "search_ui/result_grid.h"
#include "toolkit/scroll_bar.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;

namespace lumetra {

class LocalitySearch;
class SearchBox;
class StringGrid;
class SuggestionList;

// The controls of a window that the locality search drives.
struct LocalityControls {
    SearchBox* searchBox;
    SuggestionList* suggestions; // under the search box
    QLabel* searchCaption;       // names what the box searches by
    StringGrid* grid;            // three columns: name, province, postal code
    ScrollBar* scrollBar;
    QLabel* notesLabel; // the notes line above the grid
    QLineEdit* notesText;
    std::array<QAction*, kModeCount> modeItems; // the menu items of the modes, by ModeId
};

// The locality search in a window: the modes chosen from their menu items,
// the incremental search of the search box, the result grid filled eight rows
// at a time and moved by its scroll bar and keys. It works on the search's
// state (LocalitySearch), which lives for the whole run; the window keeps
// the controls.
class LocalityView : public QObject {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 8; // rows of the result window

    LocalityView(LocalitySearch& search, const LocalityControls& controls, QObject* parent);

    // Enter or Enter's double click on a grid row: the row is the remembered
    // one, and the owner shows its sheet.
    std::function<void(int row)> onRowChosen;

    // Makes mode the mode in use: its files are opened and its first page is
    // shown. A file that cannot be opened is reported and the mode in use
    // stays; a damaged one is an IoError.
    void chooseMode(ModeId mode);
    // The search box's text changed: the window shows the first entry it
    // begins, or the first of its key's run.
    void onTextChanged();
    // A scroll code of the scroll bar or of the grid's keys, with the position
    // proposed; the position to take is left in scrollPos.
    void scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos);
    // The application became active again.
    void onApplicationActive();

    const ResultGrid& results() const { return results_; }
    ResultGrid& results() { return results_; }

private:
    // Offers what a failed search of text probably meant, in a mode that
    // searches by name, once the keystroke has been handled; withdraws the
    // offer once the search succeeds.
    void suggest(const QString& text);
    void offerSuggestions(const QString& text);
    void onSearchKey(int key);
    void onGridKey(int key);
    void openChosenRow();
    // Clears the result window and shows the entries of the active ordering
    // from position first; afterRow runs after each row with the rows filled
    // so far. Returns the number of rows filled.
    int fill(int first, const std::function<void(int rows)>& afterRow = {});
    // A fill whose thumb stands two entries before the first row shown.
    void fillWithThumb(int first);
    // Closes the files of a data set written over in place and empties the
    // window: no mode is loaded until one is entered again.
    void forgetSet();
    // Checked by each action that reads the data: when a file the active
    // mode reads has been written over since it was opened, the mode is
    // entered again on the files now in place, and the user is told.
    // Returns whether it was.
    bool reopenChangedSet();
    // Checks the menu item of the mode in use.
    void markMode();
    bool windowVisible() const;

    LocalitySearch& search_;
    SearchBox* searchBox_;
    SuggestionList* suggestions_;
    QLabel* searchCaption_;
    StringGrid* grid_;
    ScrollBar* scrollBar_;
    QLabel* notesLabel_;
    QLineEdit* notesText_;
    std::array<QAction*, kModeCount> modeItems_;
    ResultGrid results_;
};

} // namespace lumetra
