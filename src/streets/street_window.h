#pragma once

#include "toolkit/fixed_dialog.h"

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetra {

class CityList;
class HintLine;
class ResultGrid;
class ScrollBar;
class SearchBox;
class StreetSearch;
class StreetView;
class StringGrid;
class SuggestionList;

// The street window: choose one of the cities whose postal code depends on
// the street, then find streets as in the main window, seven rows at a time.
// It lays out the controls and hands them to the street search's view
// (streets/street_view.h). A new window is made for each opening; the
// search's state outlives it.
class StreetWindow : public FixedDialog {
    Q_OBJECT
public:
    // folder: the program's folder; screenPpi: the main window's pixels per
    // inch, by which the design sizes are scaled.
    StreetWindow(const QString& folder, int screenPpi, StreetSearch& search, QWidget* parent);

    // Enter or a double click on a grid row: the owner shows its sheet. The
    // row is highlighted again once it returns, however it ends.
    std::function<void(int row)> onRowChosen;
    // The city chosen in the list, as the list shows it.
    QString cityName() const;

    const ResultGrid& results() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void onCreated();
    void onShown();

    const int screenPpi_;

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
    HintLine* hintLine_;
    StreetView* streets_;
};

} // namespace lumetra
