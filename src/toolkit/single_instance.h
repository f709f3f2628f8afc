#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace lumetra {

// Admits at most one running copy per executable file name on the machine:
// a lock file named after it in the temporary folder, held for the life of
// this object. The lock of a copy that died without releasing it does not
// count, since its process is gone. When no lock can be made at all (no
// writable temporary folder), the copy is admitted unchecked.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& exeFileName);

    bool admitted() const { return admitted_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool admitted_ = true;
};

} // namespace lumetra
