#pragma once

#include "search_ui/result_grid.h"
#include "toolkit/scroll_bar.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;

namespace lumetra {

class SearchBox;
class StringGrid;
class SuggestionList;

// The controls of a window that its search drives, in both search windows.
struct SearchControls {
    SearchBox* searchBox;
    SuggestionList* suggestions; // under the search box
    StringGrid* grid;
    ScrollBar* scrollBar;
    QLabel* notesLabel; // the notes line above the grid
    QLineEdit* notesText;
};

// What both search windows do alike, handed the controls it drives: the
// incremental search of the search box (the run of the text's key, then, for
// a text longer than the key, the scan of that run, each followed by a fill
// of the result window), the suggestions after a failed search, the result
// window moved by the scroll bar and the grid's keys a line or a page at a
// time or to the released thumb, and the chosen row, told to the owner. Each
// window's view (locality/, streets/) gives it its search, through the hooks
// below: its files, key, rows and suggestions.
class SearchView : public QObject {
    Q_OBJECT
public:
    // Enter or a double click on a grid row: the row is the remembered one,
    // and the owner shows its sheet.
    std::function<void(int row)> onRowChosen;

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

protected:
    // Where a stage of a search puts the result window: its first entry
    // (0-based), and whether the stage found what it looked for.
    struct Found {
        int first;
        bool found;
    };

    // visibleRows: the rows of the result window. notes, reselectWhileFocused:
    // as ResultGrid takes them.
    SearchView(const SearchControls& controls, int visibleRows, const QStringList& notes,
               bool reselectWhileFocused, QObject* parent);

    // Whether text differs from the text of the last search; it becomes the
    // last one.
    virtual bool takeText(const QString& text) = 0;
    // Checked by each action that reads the data: when a file read has been
    // written over since it was opened, it is opened again and the user is
    // told. Whether it was.
    virtual bool reopenChangedFiles() = 0;
    // The entries searched; 0 while there are none to search.
    virtual int entryCount() const = 0;
    // Whether there is anything to scroll through.
    virtual bool scrollable() const { return entryCount() > 0; }
    // Whether the key alone decides what text finds: every entry of the
    // key's run begins with text.
    virtual bool keyDecides(const QString& text) const = 0;
    // The first stage: the start of the run of text's key, found or not.
    virtual Found findKey(const QString& text) = 0;
    // The second stage, after findKey for the same text: the first entry of
    // the run that the whole of text begins, found or not.
    virtual Found scanRun(const QString& text) = 0;
    // Reads up to `count` entries from 0-based `first` into the search's rows
    // and shows each in the grid; afterRow runs after each with the rows read
    // so far. Returns that number.
    virtual int readRows(int first, int count, const std::function<void(int rows)>& afterRow) = 0;
    // The 0-based position just past the last entry shown.
    virtual int windowEnd() const = 0;
    // Whether a failed search offers names now.
    virtual bool offersSuggestions() const = 0;
    // What a failed text probably meant: labels as the list shows them, texts
    // as the box takes them.
    virtual void findSuggestions(const QString& text, QStringList& labels, QStringList& texts) = 0;

    // Clears the result window and shows the entries from position first;
    // afterRow runs after each row with the rows filled so far. Returns the
    // number of rows filled.
    int fill(int first, const std::function<void(int rows)>& afterRow = {});
    // Enter, a double click or "Dettagli" on the current row.
    void openChosenRow();
    bool windowVisible() const;

    SearchBox* searchBox_;
    SuggestionList* suggestions_;
    StringGrid* grid_;
    ScrollBar* scrollBar_;
    QLabel* notesLabel_;
    QLineEdit* notesText_;
    ResultGrid results_;

private:
    // A fill whose thumb stands two entries before the first row shown.
    void fillWithThumb(int first);
    // Offers what a failed search of text probably meant, once the keystroke
    // has been handled; withdraws the offer once the search succeeds.
    void suggest(const QString& text);
    void offerSuggestions(const QString& text);
    void onSearchKey(int key);
    void onGridKey(int key);
    // The end of a scroll that refilled the window: the thumb, and the
    // position the scroll bar takes, at thumb; the current row's notes shown.
    void endRefill(int thumb, int& scrollPos);

    const int visibleRows_;
};

} // namespace lumetra
