#include "toolkit/whole_file.h"

#include "common/file_kind.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {
namespace {

// Why a write failed, in the user's words.
QString reason(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("il disco è pieno");
    case EDQUOT:
        return QStringLiteral("lo spazio concesso sul disco è esaurito");
    case EFBIG:
        return QStringLiteral("il file supera la dimensione consentita");
    case EACCES:
    case EPERM:
        return QStringLiteral("permesso negato");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la cartella non esiste");
    case EIO:
        return QStringLiteral("errore del dispositivo");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

// The open file as a write-only device that writes straight to the system,
// unbuffered, and keeps the first error.
class WholeFileWriter::Sink : public QIODevice {
public:
    explicit Sink(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~Sink() override { closeFile(); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    void keep(int error) {
        if (error_ == 0)
            error_ = error;
    }
    // Closes the file; false when closing reported an error.
    bool closeFile() {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0 && errno != EINTR)
            keep(errno);
        return result == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        qint64 written = 0;
        while (written < size && error_ == 0) {
            const ssize_t n = ::write(fd_, data + written, static_cast<size_t>(size - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                keep(n < 0 ? errno : EIO);
            else
                written += n;
        }
        return error_ == 0 ? written : -1;
    }

private:
    int fd_;
    int error_ = 0;
};

WholeFileWriter::WholeFileWriter(const QString& target) : target_(target) {
    const QByteArray path = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(path.constData(), &existing) == 0;
    int fd = -1;
    if (exists && !S_ISREG(existing.st_mode)) {
        fd = openDevice(path, existing);
    } else {
        // A file that no one may write (made read-only by its owner), or
        // that the user may not, is not replaced: the folder would let the
        // rename do it.
        const bool readOnly =
            exists &&
            ((existing.st_mode & 0222) == 0 ||
             (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES));
        if (readOnly)
            throw FileWriteError(
                QStringLiteral("il file %1 è di sola lettura").arg(target_).toStdString());
        const QFileInfo info(target);
        QByteArray pattern =
            QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            temporary_ = QFile::decodeName(pattern);
            const mode_t mode = exists ? existing.st_mode & 07777 : 0666 & ~currentUmask();
            ::fchmod(fd, mode);
        }
    }
    if (fd < 0)
        fail(errno);
    sink_ = std::make_unique<Sink>(fd);
}

// A device is written in place, without ever waiting to be opened. Anything
// else that is no regular file is refused unopened: a FIFO (which another
// user may have made at the path in a shared folder) would wait for a reader
// for ever, or hand the page to whoever reads it; a socket or a folder takes
// no file. What is opened is looked at again, in case it was put in the
// device's place meanwhile.
int WholeFileWriter::openDevice(const QByteArray& path, const struct stat& existing) const {
    const auto isDevice = [](mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); };
    if (!isDevice(existing.st_mode))
        failNotAFile(existing.st_mode);
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !isDevice(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        failNotAFile(mode);
    }
    // Written as a device is written once it is open: waiting when it is busy.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void WholeFileWriter::failNotAFile(mode_t mode) const {
    throw FileWriteError(
        QStringLiteral("impossibile scrivere il file %1: non è un file normale ma %2")
            .arg(target_, QString::fromStdString(fileKind(mode)))
            .toStdString());
}

WholeFileWriter::~WholeFileWriter() {
    sink_.reset();
    if (!committed_ && !temporary_.isEmpty())
        std::remove(QFile::encodeName(temporary_).constData());
}

QIODevice& WholeFileWriter::device() {
    return *sink_;
}

void WholeFileWriter::commit() {
    if (sink_->error() == 0 && !temporary_.isEmpty() && ::fsync(sink_->fd()) != 0)
        sink_->keep(errno);
    sink_->closeFile();
    if (sink_->error() != 0)
        fail(sink_->error());
    if (!temporary_.isEmpty() && std::rename(QFile::encodeName(temporary_).constData(),
                                             QFile::encodeName(target_).constData()) != 0)
        fail(errno);
    committed_ = true;
}

void WholeFileWriter::fail(int error) const {
    throw FileWriteError(QStringLiteral("impossibile scrivere il file %1: %2")
                             .arg(target_, reason(error))
                             .toStdString());
}

} // namespace lumetra
