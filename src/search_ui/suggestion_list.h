#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

namespace lumetra {

class SearchBox;

// What a search that found nothing probably meant, in a short list just
// under its search box, over whatever lies below: Down in the box moves onto
// the first entry, Enter or a click takes an entry, which puts its text in
// the box (and so searches for it); Up on the first entry and Escape go back
// to the box. The list hides once the box's search succeeds, an entry is
// taken, or another control of the window takes the focus.
class SuggestionList : public QListWidget {
    Q_OBJECT
public:
    // The most entries shown at once.
    static constexpr int kMostShown = 5;

    // window: the window over whose controls the list is shown.
    SuggestionList(SearchBox* box, QWidget* window, const char* name);

    SearchBox* box() const { return box_; }

    // Shows the entries (labels as the list shows them, texts as the box
    // takes them), at most kMostShown of them; hides the list when there are
    // none.
    void offer(const QStringList& labels, const QStringList& texts);
    // Runs find, which finds the entries and offers them, once the event
    // loop has handled what is waiting (the keystroke's repaint, the keys
    // typed meanwhile): the search of a keystroke shows at once, and of
    // several keystrokes typed or pasted together only the last one's
    // suggestions are looked for.
    void offerLater(std::function<void()> find);
    // Hides the list; an offer still to be made is not made.
    void withdraw();
    // The labels shown; empty while the list is hidden.
    QStringList labels() const;
    // Down in the box: the keyboard moves onto the first entry. Whether
    // there was one to move onto.
    bool enterFromBox();
    // Puts the text of an entry in the box, as Enter or a click on it does.
    void take(int entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void backToBox();
    void onFocusChanged(QWidget* now);

    SearchBox* box_;
    QStringList texts_;
    std::function<void()> pendingFind_;
    bool findScheduled_ = false;
};

} // namespace lumetra
