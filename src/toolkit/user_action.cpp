#include "toolkit/user_action.h"

#include "toolkit/messages.h"

#include <QThread>

#include <utility>
#include <vector>

namespace lumetra {
namespace {

// The actions in progress, one per event loop at most, innermost last: a
// modal window's loop runs inside the handler of an action.
struct Action {
    int loopLevel;
    int handlers; // UserAction objects that began or joined it and are still alive
    bool boxShown;
};

std::vector<Action>& actions() {
    static std::vector<Action> all;
    return all;
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

// The action in progress on the running event loop, or nullptr.
Action* current() {
    std::vector<Action>& all = actions();
    if (all.empty() || all.back().loopLevel != loopLevel())
        return nullptr;
    return &all.back();
}

} // namespace

UserAction::UserAction() {
    if (Action* action = current())
        ++action->handlers;
    else
        actions().push_back({loopLevel(), 1, false});
}

UserAction::~UserAction() {
    if (--actions().back().handlers == 0)
        actions().pop_back();
}

bool UserAction::claimBox() {
    Action* action = current();
    return !action || !std::exchange(action->boxShown, true);
}

void runHandler(const std::function<void()>& handler) {
    const UserAction action;
    reportErrors(handler);
}

} // namespace lumetra
