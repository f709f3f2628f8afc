#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

namespace lumetra {

// A search box: what is typed or pasted takes the postal form the data files
// write names in (text/postal_form.h), and only characters that the data
// files can hold are taken. The key-down handler sees every key before the box
// handles it; Escape goes no further than the box, so it never closes the
// window around it. A failed search shows in red text, and in a border of the
// text's colour inside the box, until the search succeeds again.
// To assistive technology the box is an editable text whose name is its
// caption's; while it shows a failed search its text is marked invalid and
// its description says so, with how many names are suggested under it and
// how to reach them.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr);

    std::function<void(int key)> onKeyDown;
    // Whether entering the box by Tab selects its text.
    bool autoSelect = true;

    // Whether the text begins no entry of what is searched.
    bool noMatch() const { return noMatch_; }
    void setNoMatch(bool noMatch);

    // How many names the list under the box suggests now; 0 when none.
    int suggestionCount() const { return suggestionCount_; }
    void setSuggestionCount(int count);
    // The box's description for assistive technology: while the search
    // fails, that it found nothing and the suggestions, if any ("Nessuna
    // voce trovata. 5 suggerimenti: freccia giù"); else its hint.
    QString description() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool noMatch_ = false;
    int suggestionCount_ = 0;
    QColor matchText_; // the text colour while the search succeeds
};

} // namespace lumetra
