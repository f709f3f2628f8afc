#include "common/record_file.h"

#include "common/file_kind.h"
#include "common/guarded_read.h"
#include "common/io_error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace lumetra {
namespace {

// A window's worth of records after a seek; blocks of this many bytes while
// the reading goes on in order.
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
        openedSize_ = std::exchange(other.openedSize_, 0);
        openedModified_ = std::exchange(other.openedModified_, {});
        openedChanged_ = std::exchange(other.openedChanged_, {});
        openedLinks_ = std::exchange(other.openedLinks_, 0);
        openedEnds_ = std::exchange(other.openedEnds_, {});
        buffer_ = std::move(other.buffer_);
        bufferCapacity_ = std::exchange(other.bufferCapacity_, 0);
        bufferFirst_ = std::exchange(other.bufferFirst_, 0);
        bufferCount_ = std::exchange(other.bufferCount_, 0);
        map_ = std::exchange(other.map_, nullptr);
        mapBytes_ = std::exchange(other.mapBytes_, 0);
    }
    return *this;
}

bool RecordFile::open(const std::string& path, int recordSize) {
    close();
    path_ = path;
    recordSize_ = recordSize;
    // Opened without waiting: opening a FIFO for reading would otherwise wait
    // for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError(path, "non è un file di dati ma " + fileKind(st.st_mode));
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
    openedSize_ = st.st_size;
    openedModified_ = st.st_mtim;
    openedChanged_ = st.st_ctim;
    openedLinks_ = st.st_nlink;
    openedEnds_ = ends();
    return true;
}

void RecordFile::openOrThrow(const std::string& path, int recordSize) {
    if (!open(path, recordSize))
        throw IoError(path, "impossibile aprire il file");
}

void RecordFile::close() {
    if (map_)
        ::munmap(const_cast<std::uint8_t*>(map_), mapBytes_);
    map_ = nullptr;
    mapBytes_ = 0;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    count_ = 0;
    pos_ = 0;
    openedSize_ = 0;
    openedModified_ = {};
    openedChanged_ = {};
    openedLinks_ = 0;
    openedEnds_.clear();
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

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

bool RecordFile::changed() const {
    if (fd_ < 0)
        return false;
    struct stat now {};
    if (::fstat(fd_, &now) != 0 || now.st_size != openedSize_ ||
        !sameTime(now.st_mtim, openedModified_) ||
        (now.st_nlink == openedLinks_ && !sameTime(now.st_ctim, openedChanged_)))
        return true;
    return ends() != openedEnds_;
}

bool RecordFile::replaced() const {
    struct stat named {};
    return fd_ >= 0 && ::stat(path_.c_str(), &named) == 0 && !isFileAt(path_);
}

std::string RecordFile::ends() const {
    std::string bytes;
    if (count_ == 0)
        return bytes;
    const auto size = static_cast<std::size_t>(recordSize_);
    for (const int record : {0, count_ - 1}) {
        std::string read(size, '\0');
        ssize_t got = 0;
        do
            got = ::pread(fd_, read.data(), size, static_cast<off_t>(record) * recordSize_);
        while (got < 0 && errno == EINTR);
        read.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        bytes += read;
    }
    return bytes;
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
        throw unreadable();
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

namespace {

// A scan of mapped records, in a form that a bus error may cut short: plain
// values only, the record being read kept where the error leaves it.
struct Scan {
    const std::uint8_t* records;
    std::size_t recordSize;
    ShortField field;
    std::string_view text;
    int end;
    volatile int at; // the record being compared; past the last one at the end
    int found;
};

void scanRecords(void* context) {
    auto& scan = *static_cast<Scan*>(context);
    const auto offset = static_cast<std::size_t>(scan.field.offset);
    const auto length = scan.text.size();
    const auto* text = reinterpret_cast<const std::uint8_t*>(scan.text.data());
    for (int r = scan.at; r < scan.end; ++r) {
        scan.at = r;
        const std::uint8_t* record = scan.records + static_cast<std::size_t>(r) * scan.recordSize;
        // The length byte within the capacity: the text is a prefix of the
        // field when the field is long enough and starts with it, compared
        // here byte by byte (through viewField and beginsWith, the library
        // call per record makes the longest runs a tenth slower). Beyond it
        // (damage): the field as viewShortString reads it.
        const std::uint8_t stored = record[offset];
        bool match = false;
        if (stored <= scan.field.capacity) {
            if (length > 0 && stored >= length) {
                std::size_t same = 0;
                while (same < length && record[offset + 1 + same] == text[same])
                    ++same;
                match = same == length;
            }
        } else {
            match = beginsWith(viewField({record, scan.recordSize}, scan.field), scan.text);
        }
        if (match) {
            scan.found = r;
            return;
        }
    }
    scan.at = scan.end;
}

} // namespace

// The records are compared where they lie in the file's pages, mapped once,
// with nothing copied. Only the records the file still holds are looked at;
// one that it lost before or during the scan is the read error pread would
// give for it.
int RecordFile::findPrefix(int from, int to, ShortField field, std::string_view text) {
    if (from >= to)
        return -1;
    seek(from);
    const int end = std::min(to, count_);
    const int held = heldRecords();
    Scan scan{
        nullptr, static_cast<std::size_t>(recordSize_), field, text, std::min(end, held), from, -1};
    if (scan.at < scan.end) {
        scan.records = mapped();
        if (!guardedRead(scanRecords, &scan)) {
            pos_ = scan.at;
            throw unreadable();
        }
    }
    if (scan.found >= 0) {
        pos_ = scan.found + 1;
        return scan.found;
    }
    // Where reading record by record would go on: the first record not
    // compared, which the file may have lost.
    pos_ = std::max(from, scan.end);
    if (pos_ < end)
        throw unreadable();
    pos_ = end;
    if (end < to)
        requireReadable();
    return -1;
}

int RecordFile::heldRecords() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw IoError(path_, "stato del file illeggibile");
    return static_cast<int>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0)) /
                                     static_cast<std::uintmax_t>(recordSize_),
                                 static_cast<std::uintmax_t>(count_)));
}

namespace {

// A visit of mapped records, in a form that a bus error may cut short.
struct Visit {
    const std::uint8_t* records;
    std::size_t recordSize;
    int end;
    volatile int at; // the record being visited; past the last one at the end
    RecordFile::RecordVisitor visit;
    void* context;
};

void visitMapped(void* context) {
    auto& visit = *static_cast<Visit*>(context);
    for (int r = visit.at; r < visit.end; ++r) {
        visit.at = r;
        visit.visit(visit.context, r,
                    visit.records + static_cast<std::size_t>(r) * visit.recordSize);
    }
    visit.at = visit.end;
}

} // namespace

void RecordFile::visitRecords(RecordVisitor visit, void* context) {
    requireOpen("visita");
    const int held = heldRecords();
    if (held > 0) {
        Visit scan{mapped(), static_cast<std::size_t>(recordSize_), held, 0, visit, context};
        if (!guardedRead(visitMapped, &scan)) {
            pos_ = scan.at;
            throw unreadable();
        }
    }
    if (held < count_) {
        pos_ = held;
        throw unreadable();
    }
}

const std::uint8_t* RecordFile::mapped() {
    if (!map_) {
        mapBytes_ = static_cast<std::size_t>(count_) * static_cast<std::size_t>(recordSize_);
        void* map = ::mmap(nullptr, mapBytes_, PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, 0);
        if (map == MAP_FAILED)
            throw IoError(path_, "impossibile leggere il file");
        map_ = static_cast<const std::uint8_t*>(map);
    }
    return map_;
}

IoError RecordFile::unreadable() const {
    return {path_, "lettura del record " + std::to_string(pos_ + 1) +
                       " non riuscita: il file è cambiato o è illeggibile"};
}

} // namespace lumetra
