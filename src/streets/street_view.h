#pragma once

#include "search_ui/search_view.h"
#include "streets/street_search.h"

#include <QString>

class QWidget;

namespace lumetra {

class CityList;

// The controls of the street window that the street search drives.
struct StreetControls {
    SearchControls search; // the grid has two columns: street, designation
    QLabel* cityCaption;
    CityList* cityList; // the cities of ZoneCities, in table order
    QLabel* generalCodeCaption;
    QLineEdit* generalCode; // the chosen city's general postal code
    QLabel* searchCaption;
    QWidget* resultsPanel; // holds the grid, its scroll bar and notes line
};

// The street search in the street window: the choice of a city from its list
// (its files opened, its first page shown, the window arranged for a city
// open or not), then the incremental search of its streets in the search box,
// seven rows at a time, moved by the scroll bar and the grid's keys
// (search_ui/search_view.h). It works on the search's state (StreetSearch),
// which outlives the window; the window keeps the controls.
class StreetView : public SearchView {
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 7; // rows of the result window

    // folder: the program's folder; screenPpi: the window's pixels per inch,
    // by which the positions of the two arrangements are scaled.
    StreetView(const QString& folder, int screenPpi, StreetSearch& search,
               const StreetControls& controls, QObject* parent);

    // The city chosen in the list, as the list shows it.
    QString cityName() const;
    // Places the city list and its caption for a city open or not.
    void arrange(bool cityOpen);

protected:
    bool takeText(const QString& text) override;
    // When one of the city's files has been written over since it was opened,
    // the city is chosen again on the files now in place.
    bool reopenChangedFiles() override;
    int entryCount() const override;
    // Once a city has been opened.
    bool scrollable() const override;
    bool keyDecides(const QString& text) const override;
    Found findKey(const QString& text) override;
    Found scanRun(const QString& text) override;
    int readRows(int first, int count, const std::function<void(int rows)>& afterRow) override;
    // The street file's read position.
    int windowEnd() const override;
    bool offersSuggestions() const override;
    void findSuggestions(const QString& text, QStringList& labels, QStringList& texts) override;

private:
    void onCityChosen();
    void hideSearch();
    // Closes the chosen city's files and empties the grid: nothing of the
    // city stays on screen or open behind it.
    void closeCity();
    // Shows row `row` of the search's rows in the grid.
    void showRow(int row);

    const QString folder_;
    const int screenPpi_;
    StreetSearch& search_;
    QLabel* cityCaption_;
    CityList* cityList_;
    QLabel* generalCodeCaption_;
    QLineEdit* generalCode_;
    QLabel* searchCaption_;
    QWidget* resultsPanel_;
    StreetRun keyRun_; // the run found by the search's first stage
};

} // namespace lumetra
