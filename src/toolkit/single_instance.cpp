#include "single_instance.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra {

SingleInstanceLock::SingleInstanceLock(const QString& exeFileName) {
    // Qt gives an empty temporary path when the folder does not exist.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QFileInfo(exeFileName).fileName() +
                                                               QStringLiteral(".instance.lock")));
    // Only a dead owner makes a lock stale: with a stale time, a running
    // copy's lock would count as stale once that time has passed.
    m_lock->setStaleLockTime(0);
    m_admitted = m_lock->tryLock(0) || m_lock->error() != QLockFile::LockFailedError;
}

} // namespace lumetra
