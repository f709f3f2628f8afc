#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace lumetra {

// Admits at most one running copy of the program per user: a lock on a file
// named after the executable in the user's own runtime folder, held for the
// life of this object. The folder is $XDG_RUNTIME_DIR when that is a folder
// of the user's that no one else can write into; otherwise the folder
// <executable>-<user id> in the temporary folder ($TMPDIR, else /tmp),
// created for the user alone and used only when it is still the user's
// alone (a folder, not a link, writable by no one else). No other user can
// take or block the lock there. The system releases the lock when its holder
// ends, however it ends, so a copy that died never blocks the next one. When
// no such folder or no lock can be had, the copy is admitted unchecked.
//
// Beside the lock, the admitted copy listens on a local socket,
// <executable>.instance.socket, readable and writable by the user alone; a
// copy that is refused rings it so that the running copy brings its window
// forward, handing on the activation token it was started with (on Wayland
// the desktop gives a program a token, XDG_ACTIVATION_TOKEN, that lets it
// bring a window forward). The call is one line: "forward", or "forward "
// and the token (printable ASCII without spaces, at most kMaxTokenLength
// characters). Either side talks only to a process of the same user: a socket
// file that is not the user's alone, or whose listener or caller runs as
// someone else, is ignored, and so is a socket whose copy has died. The
// running copy keeps at most kMostCalls connections waiting for their call
// (a newer one hangs up the oldest), and a caller that comes while the
// process has no descriptor left is hung up at once, through a descriptor
// kept spare for it, or, without one, the socket is not listened to for a
// moment: callers never keep the copy busy.
class SingleInstanceLock {
public:
    static constexpr std::size_t kMaxTokenLength = 512;
    static constexpr std::size_t kMostCalls = 16;

    explicit SingleInstanceLock(const QString& exeFileName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool admitted() const { return admitted_; }

    // For a refused copy: asks the running copy to bring its window forward,
    // without waiting for it, with the activation token when there is one
    // that the call can carry (else without it). False when there is no
    // running copy of the user's listening, or it could not be reached at
    // once.
    bool callRunningCopy(const std::string& activationToken = {}) const;

    // For the admitted copy: from Qt's event loop, runs handler each time
    // another start of the program calls this one, with the token the call
    // carried (empty when none). Calls that came before are answered once
    // the event loop runs.
    void onCalled(std::function<void(const std::string& activationToken)> handler);

private:
    class Listener;

    std::string socketPath_; // empty when the copies cannot meet
    int file_ = -1;          // the lock file while the lock is held
    bool admitted_ = true;
    std::unique_ptr<Listener> listener_;
};

// Brings the program's window forward at another start: the main window,
// restored if it was minimised and raised, and the window the user works in
// (a modal window open over the main window or in its place, else the main
// window) raised and activated. On Wayland the activation asks the desktop
// with the token the other start handed on: Qt's Wayland plugin takes it from
// XDG_ACTIVATION_TOKEN when a window asks to be activated, so it is put there
// for that request alone.
void bringForward(QWidget* mainWindow, const std::string& activationToken = {});

// Whether a token can travel in a call: printable ASCII without spaces, at
// most SingleInstanceLock::kMaxTokenLength characters.
bool isCarriableToken(std::string_view token);

} // namespace lumetra
