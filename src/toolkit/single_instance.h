#pragma once

#include <QString>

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
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& exeFileName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    bool admitted() const { return admitted_; }

private:
    int file_ = -1; // the lock file while the lock is held
    bool admitted_ = true;
};

} // namespace lumetra
