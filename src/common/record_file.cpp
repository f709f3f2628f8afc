#include "record_file.h"

#include "io_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
        data_ = std::exchange(other.data_, nullptr);
        mappedSize_ = std::exchange(other.mappedSize_, 0);
        recordSize_ = std::exchange(other.recordSize_, 0);
        count_ = std::exchange(other.count_, 0);
        pos_ = std::exchange(other.pos_, 0);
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
    auto size = static_cast<std::size_t>(st.st_size);
    if (size > 0 && size < static_cast<std::size_t>(recordSize)) {
        ::close(fd);
        throw IoError(path, "file più corto di un record");
    }
    std::size_t count = size / static_cast<std::size_t>(recordSize);
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        ::close(fd);
        throw IoError(path, "file troppo grande");
    }
    if (count > 0) {
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            throw IoError(path, "impossibile leggere il file");
        }
        data_ = static_cast<const std::uint8_t*>(map);
        mappedSize_ = size;
    }
    fd_ = fd;
    count_ = static_cast<int>(count);
    pos_ = 0;
    return true;
}

void RecordFile::close() {
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), mappedSize_);
    if (fd_ >= 0)
        ::close(fd_);
    data_ = nullptr;
    mappedSize_ = 0;
    fd_ = -1;
    count_ = 0;
    pos_ = 0;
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

std::span<const std::uint8_t> RecordFile::read() {
    requireOpen("lettura");
    if (pos_ >= count_)
        throw IoError(path_, "lettura oltre la fine del file, al record " + std::to_string(pos_));
    auto offset = static_cast<std::size_t>(pos_) * static_cast<std::size_t>(recordSize_);
    ++pos_;
    return {data_ + offset, static_cast<std::size_t>(recordSize_)};
}

} // namespace lumetra
