#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <stdexcept>

class QIODevice;
struct stat;

namespace lumetra {

// A file that could not be written: the message names it and says why.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a file whole or not at all. The bytes go into a new file beside the
// target, which takes the target's place only once every byte is written and
// on disk; until then, and whenever a step fails, the target stays as it was
// and the new file is removed. A new file gets the permissions of the user's
// umask, a replaced one keeps its own; one that the user may not write, or
// that no one may (a read-only file of the user's, for root too), is an
// error, and stays. A device the user
// names (such as /dev/null) is written in place, opened without waiting;
// anything else that exists and is not a regular file (a FIFO, which another
// user may have put at the path, a socket, a folder) is an error, and is
// never opened. A file or a link of another user's in a shared folder with
// the sticky bit (/tmp) is not replaced either: the system refuses the
// rename. Every write is checked: a full disk, a quota or a file-size limit
// is an error, never a truncated file reported as written.
class WholeFileWriter {
public:
    // Opens the new file; throws FileWriteError when it cannot be made.
    explicit WholeFileWriter(const QString& target);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Where the bytes go. A write that fails returns -1 and the writer keeps
    // the reason for commit().
    QIODevice& device();

    // Puts the written file in the target's place; throws FileWriteError when
    // a write failed or the file cannot be flushed, closed or moved.
    void commit();

private:
    class Sink;
    // Opens a device to write in place, never waiting; an error for
    // anything else that is no regular file.
    int openDevice(const QByteArray& path, const struct stat& existing) const;
    [[noreturn]] void failNotAFile(mode_t mode) const;
    [[noreturn]] void fail(int error) const;

    QString target_;
    QString temporary_; // empty when writing the target in place
    std::unique_ptr<Sink> sink_;
    bool committed_ = false;
};

} // namespace lumetra
