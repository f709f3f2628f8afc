#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace lumetra {

// One user action: a keystroke, a click, a scroll, a menu choice or a timer's
// tick, together with every handler it sets off in turn on the same event
// loop (clearing a search box runs the box's change handler, setting a grid's
// row its click handler). A modal window's own event loop begins actions of
// its own. At most one message box is shown per action: the first one asked
// for; later ones in the same action are dropped.
class UserAction {
public:
    // Joins the action in progress on this event loop, or begins one.
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

    // Whether a message box may be shown now: true once per action, and
    // always outside any action (while the program starts).
    static bool claimBox();
};

// Runs a handler the program owns as (part of) a user action, at its
// boundary (reportErrors of toolkit/messages.h): an error it raises ends this
// handler only and is reported here, so that it never unwinds through the
// code that called the handler (Qt's signal and event code, or a control of
// ours).
void runHandler(const std::function<void()>& handler);

// handler made into one that runs by runHandler, for a Qt connection or a
// control's hook: connect(box, &QLineEdit::textChanged, this,
// guarded([this] { onTextChanged(); })). It takes the arguments handler
// takes, so that Qt hands it no more of a signal's arguments than that.
template <class Handler> auto guarded(Handler handler) {
    return [handler = std::move(handler)]<class... Args>(
        Args && ... args) requires std::invocable<const Handler&, Args&&...> {
        runHandler([&] { std::invoke(handler, std::forward<Args>(args)...); });
    };
}

} // namespace lumetra
