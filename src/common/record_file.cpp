#include "common/record_file.h"

#include "common/io_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lumetra {
namespace {

// A window's worth of records after a seek; blocks of this many bytes while
// the reading goes on in order or a run is scanned.
constexpr int kAfterSeek = 8;
constexpr int kBlockBytes = 64 * 1024;

} // namespace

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
        bufferCapacity_ = std::exchange(other.bufferCapacity_, 0);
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
    if (count > static_cast<std::uintmax_t>(MaxRecords)) {
        ::close(fd);
        throw IoError(path, "file troppo grande: " + std::to_string(count) +
                                " record, il formato ne ammette al più " +
                                std::to_string(MaxRecords));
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
    buffer_.reset();
    bufferCapacity_ = 0;
    bufferFirst_ = 0;
    bufferCount_ = 0;
}

bool RecordFile::isFileAt(const std::string& path) const {
    struct stat open {
    }, named{};
    return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void RecordFile::requireOpen(const char* operation) const {
    if (fd_ < 0)
        throw IoError(path_.empty() ? std::string("(nessun file)") : path_,
                      std::string(operation) + ": file non aperto");
}

void RecordFile::seek(int record) {
    requireOpen("posizionamento");
    if (record < 0 || record > count_)
        throw IoError(path_, "record " + std::to_string(record + 1) + " fuori dal file (" +
                                 std::to_string(count_) + " record)");
    pos_ = record;
}

void RecordFile::requireReadable() const {
    requireOpen("lettura");
    if (pos_ >= count_)
        throw IoError(path_,
                      "lettura oltre la fine del file, al record " + std::to_string(pos_ + 1));
}

// Reads up to `wanted` records from the read position on, as many as the
// buffer and the file hold. Fewer bytes than one record, from a file that has
// become shorter since it was opened or cannot be read, is an error at the
// read position.
void RecordFile::fill(int wanted) {
    if (!buffer_) {
        // Allocated once, never zero-filled: only the bytes read are looked at.
        bufferCapacity_ = std::min(std::max(kBlockBytes / recordSize_, kAfterSeek), count_);
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(
            static_cast<std::size_t>(bufferCapacity_) * static_cast<std::size_t>(recordSize_));
    }
    wanted = std::min({wanted, bufferCapacity_, count_ - pos_});
    bufferCount_ = 0;
    const auto size = static_cast<std::size_t>(recordSize_);
    const std::size_t bytes = static_cast<std::size_t>(wanted) * size;
    const auto offset = static_cast<off_t>(pos_) * recordSize_;
    std::size_t got = 0;
    while (got < bytes) {
        ssize_t n =
            ::pread(fd_, buffer_.get() + got, bytes - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got < size)
        throw IoError(path_, "lettura del record " + std::to_string(pos_ + 1) +
                                 " non riuscita: il file è cambiato o è illeggibile");
    bufferFirst_ = pos_;
    bufferCount_ = static_cast<int>(got / size);
}

std::span<const std::uint8_t> RecordFile::read() {
    requireReadable();
    if (pos_ < bufferFirst_ || pos_ >= bufferFirst_ + bufferCount_) {
        const bool inOrder = bufferCount_ > 0 && pos_ == bufferFirst_ + bufferCount_;
        fill(inOrder ? bufferCapacity_ : kAfterSeek);
    }
    auto offset =
        static_cast<std::size_t>(pos_ - bufferFirst_) * static_cast<std::size_t>(recordSize_);
    ++pos_;
    return {buffer_.get() + offset, static_cast<std::size_t>(recordSize_)};
}

int RecordFile::findPrefix(int from, int to, ShortField field, std::string_view text) {
    if (from >= to)
        return -1;
    seek(from);
    const auto size = static_cast<std::size_t>(recordSize_);
    const auto length = text.size();
    const auto at = static_cast<std::size_t>(field.offset);
    while (pos_ < to) {
        requireReadable();
        if (pos_ < bufferFirst_ || pos_ >= bufferFirst_ + bufferCount_)
            fill(std::min(to, count_) - pos_);
        const int last = std::min(bufferFirst_ + bufferCount_, to);
        const std::uint8_t* record =
            buffer_.get() + static_cast<std::size_t>(pos_ - bufferFirst_) * size;
        for (; pos_ < last; ++pos_, record += size) {
            // The length byte within the capacity: the text is a prefix of
            // the field when the field is long enough and starts with it.
            // Beyond it (damage): the field as viewShortString reads it.
            const std::uint8_t stored = record[at];
            const bool match = stored <= field.capacity
                                   ? !text.empty() && stored >= length &&
                                         std::memcmp(record + at + 1, text.data(), length) == 0
                                   : beginsWith(viewField({record, size}, field), text);
            if (match) {
                ++pos_;
                return pos_ - 1;
            }
        }
    }
    return -1;
}

} // namespace lumetra
