#include "search_ui/suggestion_list.h"

#include "search_ui/form_builder.h"
#include "search_ui/search_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace lumetra {

SuggestionList::SuggestionList(SearchBox* box, QWidget* window, const char* name)
    : QListWidget(window), box_(box) {
    setObjectName(name);
    setAccessibleName(QStringLiteral("Suggerimenti"));
    // Reached from the box by Down, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(box->font());
    setColours(this, colours::Aqua);
    hide();
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { take(row(item)); });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

void SuggestionList::offer(const QStringList& labels, const QStringList& texts) {
    clear();
    texts_ = texts.mid(0, kMostShown);
    box_->setSuggestionCount(int(texts_.size()));
    if (texts_.isEmpty()) {
        hide();
        return;
    }
    addItems(labels.mid(0, kMostShown));
    // Just under the box, as wide as it, over the controls below.
    const QPoint under = box_->mapTo(parentWidget(), QPoint(0, box_->height()));
    setGeometry(under.x(), under.y(), box_->width(),
                sizeHintForRow(0) * count() + 2 * frameWidth());
    raise();
    show();
}

void SuggestionList::offerLater(std::function<void()> find) {
    pendingFind_ = std::move(find);
    if (findScheduled_)
        return;
    findScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        findScheduled_ = false;
        if (auto pending = std::exchange(pendingFind_, {}))
            pending();
    });
}

void SuggestionList::withdraw() {
    pendingFind_ = {};
    texts_.clear();
    box_->setSuggestionCount(0);
    // Most keystrokes find the list empty already: clearing an empty list
    // still resets its model.
    if (count() > 0)
        clear();
    hide();
}

QStringList SuggestionList::labels() const {
    QStringList shown;
    if (isVisible())
        for (int entry = 0; entry < count(); ++entry)
            shown << item(entry)->text();
    return shown;
}

bool SuggestionList::enterFromBox() {
    if (!isVisible() || count() == 0)
        return false;
    setCurrentRow(0);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void SuggestionList::take(int entry) {
    if (entry < 0 || entry >= texts_.size())
        return;
    const QString text = texts_[entry];
    // The keyboard goes back to the box before the list hides, so that it
    // never passes through another control on the way.
    box_->setFocus(Qt::OtherFocusReason);
    withdraw();
    // The name replaces the text as a whole: set over the text it shares a
    // beginning with, it would be taken for what follows that beginning,
    // and lose the white space around it as a pasted text does.
    box_->clear();
    box_->setText(text);
}

void SuggestionList::backToBox() {
    box_->setFocus(Qt::OtherFocusReason);
}

void SuggestionList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        take(currentRow());
        return;
    case Qt::Key_Escape:
        backToBox();
        return;
    case Qt::Key_Up:
        if (currentRow() <= 0) {
            backToBox();
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

// Another control of the window took the keyboard: what it does next is no
// longer the failed search.
void SuggestionList::onFocusChanged(QWidget* now) {
    if (isVisible() && now && now != this && now != box_ && now->window() == window())
        withdraw();
}

} // namespace lumetra
