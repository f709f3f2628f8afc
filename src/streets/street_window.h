#pragma once

#include "search_ui/result_grid.h"
#include "toolkit/fixed_dialog.h"
#include "toolkit/scroll_bar.h"

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetra {

class CityList;
class SearchBox;
class StreetSearch;
class StringGrid;
class SuggestionList;

// The street window: choose one of the cities whose postal code depends on
// the street, then find streets as in the main window, seven rows at a time.
// A new window is made for each opening; the search's state outlives it.
class StreetWindow : public FixedDialog {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 7; // rows of the result window

    // folder: the program's folder; screenPpi: the main window's pixels per
    // inch, by which the design sizes are scaled.
    StreetWindow(const QString& folder, int screenPpi, StreetSearch& search, QWidget* parent);

    // Enter or a double click on a grid row: the owner shows its sheet. The
    // row is highlighted again once it returns, however it ends.
    std::function<void(int row)> onRowChosen;
    // The city chosen in the list, as the list shows it.
    QString cityName() const;

    // The search box's text changed: the grid shows the first street it
    // begins, or the first of its key's run.
    void onSearchTextChanged();
    // A scroll code of the scroll bar or of the grid's keys, with the position
    // proposed; the position to take is left in scrollPos.
    void scroll(ScrollBar::ScrollCode scrollCode, int& scrollPos);

    const ResultGrid& results() const { return *results_; }

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void buildLayout();
    void connectHandlers();
    void onCreated();
    void onShown();
    void showHint();
    void onApplicationActive();
    void onCityChosen();
    // Offers what a failed search of text probably meant, once the keystroke
    // has been handled; withdraws the offer once the search succeeds.
    void suggest(const QString& text);
    void offerSuggestions(const QString& text);
    void onSearchKey(int key);
    void onGridKey(int key);
    void openChosenRow();
    // Places the city list and its caption for a city open or not.
    void arrange(bool cityOpen);
    void hideSearch();
    // Closes the chosen city's files and empties the grid: nothing of the
    // city stays on screen or open behind it.
    void closeCity();
    // Checked by each action that reads the city's files: when one has been
    // written over since it was opened, the city is chosen again on the
    // files now in place, and the user is told. Returns whether it was.
    bool reopenChangedCity();
    // Shows row `row` of the search's rows in the grid.
    void showRow(int row);
    // The search's fill, its thumb two streets before its first row.
    void fill();
    // Re-reads up to seven streets from record first, stopping at the end of
    // the file; `follow` makes each new row the current row. Returns the rows
    // read.
    int reRead(int first, bool follow);

    const QString folder_;
    const int screenPpi_;
    StreetSearch& search_;
    bool pointerInside_ = false;

    QLabel* picture_;
    QLabel* cityCaption_;
    CityList* cityList_;
    QLabel* generalCodeCaption_;
    QLineEdit* generalCode_;
    QLabel* searchCaption_;
    SearchBox* searchBox_;
    SuggestionList* suggestions_;
    QPushButton* closeButton_;
    QFrame* resultsPanel_;
    QLabel* streetHeading_;
    QLabel* designationHeading_;
    StringGrid* grid_;
    ScrollBar* scrollBar_;
    QLabel* notesLabel_;
    QLineEdit* notesText_;
    QLabel* hintLine_;
    std::unique_ptr<ResultGrid> results_;
};

} // namespace lumetra
