#include "toolkit/single_instance.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra {

SingleInstanceLock::SingleInstanceLock(const QString& exeFileName) {
    // Qt gives an empty temporary path when the folder does not exist.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return;
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QFileInfo(exeFileName).fileName() +
                                                              QStringLiteral(".instance.lock")));
    // Only a dead owner makes a lock stale: with a stale time, a running
    // copy's lock would count as stale once that time has passed.
    lock_->setStaleLockTime(0);
    admitted_ = lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
}

} // namespace lumetra
