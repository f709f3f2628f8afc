#pragma once

#include <QtGlobal>

namespace lumetra {

// Watches the application object's start: when no display can be opened (no
// X or Wayland session, or one that cannot be reached), Qt ends the process
// with an English message and a core dump. While the guard lives, that end
// becomes an Italian message on the standard error stream and exit status 1;
// Qt's other messages of the start are held back and passed on only if the
// start succeeds, when the guard is released.
class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard(); // passes on what was held back
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // What the program says, and its status, when no display can be opened.
    static const char* const Message;
    static constexpr int ExitStatus = 1;

private:
    QtMessageHandler previous_;
};

} // namespace lumetra
