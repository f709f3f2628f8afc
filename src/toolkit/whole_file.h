#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

class QIODevice;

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
// umask, a replaced one keeps its own. A target that exists and is not a
// regular file (a device such as /dev/null, a pipe) is written in place.
// Every write is checked: a full disk, a quota or a file-size limit is an
// error, never a truncated file reported as written.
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
    [[noreturn]] void fail(int error) const;

    QString target_;
    QString temporary_; // empty when writing the target in place
    std::unique_ptr<Sink> sink_;
    bool committed_ = false;
};

} // namespace lumetra
