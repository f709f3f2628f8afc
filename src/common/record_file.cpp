#include "common/record_file.h"

#include "common/io_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace lumetra {

RecordFile::~RecordFile() {
    close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept {
    *this = std::move(other);
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        recordSize_ = std::exchange(other.recordSize_, 0);
        count_ = std::exchange(other.count_, 0);
        pos_ = std::exchange(other.pos_, 0);
        buffer_ = std::move(other.buffer_);
        bufferFirst_ = std::exchange(other.bufferFirst_, 0);
        bufferCount_ = std::exchange(other.bufferCount_, 0);
    }
    return *this;
}

bool RecordFile::open(const std::string& path, int recordSize) {
    close();
    path_ = path;
    recordSize_ = recordSize;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > 0 && size < static_cast<std::uintmax_t>(recordSize)) {
        ::close(fd);
        throw IoError(path, "file più corto di un record");
    }
    std::uintmax_t count = size / static_cast<std::uintmax_t>(recordSize);
    if (count > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())) {
        ::close(fd);
        throw IoError(path, "file troppo grande");
    }
    fd_ = fd;
    count_ = static_cast<int>(count);
    pos_ = 0;
    return true;
}

void RecordFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    count_ = 0;
    pos_ = 0;
    buffer_.clear();
    bufferFirst_ = 0;
    bufferCount_ = 0;
}

void RecordFile::requireOpen(const char* operation) const {
    if (fd_ < 0)
        throw IoError(path_.empty() ? std::string("(nessun file)") : path_,
                      std::string(operation) + ": file non aperto");
}

void RecordFile::seek(int record) {
    requireOpen("posizionamento");
    if (record < 0 || record > count_)
        throw IoError(path_, "posizione " + std::to_string(record) + " fuori dal file (" +
                                 std::to_string(count_) + " record)");
    pos_ = record;
}

// Reads the records from the read position on into the buffer: a window's
// worth after a seek, a larger block while the reading goes on in order.
void RecordFile::fill() {
    constexpr int kAfterSeek = 8;
    constexpr int kInOrderBytes = 32 * 1024;
    bool inOrder = bufferCount_ > 0 && pos_ == bufferFirst_ + bufferCount_;
    int wanted = inOrder ? std::max(kInOrderBytes / recordSize_, 1) : kAfterSeek;
    wanted = std::min(wanted, count_ - pos_);
    bufferCount_ = 0;
    buffer_.resize(static_cast<std::size_t>(wanted) * static_cast<std::size_t>(recordSize_));
    std::size_t got = 0;
    auto offset = static_cast<off_t>(pos_) * recordSize_;
    while (got < buffer_.size()) {
        ssize_t n = ::pread(fd_, buffer_.data() + got, buffer_.size() - got,
                            offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < static_cast<std::size_t>(recordSize_))
        throw IoError(path_, "lettura del record " + std::to_string(pos_) +
                                 " non riuscita: il file è cambiato o è illeggibile");
    bufferFirst_ = pos_;
    bufferCount_ = static_cast<int>(got / static_cast<std::size_t>(recordSize_));
}

std::span<const std::uint8_t> RecordFile::read() {
    requireOpen("lettura");
    if (pos_ >= count_)
        throw IoError(path_, "lettura oltre la fine del file, al record " + std::to_string(pos_));
    if (pos_ < bufferFirst_ || pos_ >= bufferFirst_ + bufferCount_)
        fill();
    auto offset = static_cast<std::size_t>(pos_ - bufferFirst_) * recordSize_;
    ++pos_;
    return {buffer_.data() + offset, static_cast<std::size_t>(recordSize_)};
}

} // namespace lumetra
