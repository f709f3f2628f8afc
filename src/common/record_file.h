#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumetra {

// A read-only file of fixed-size records with no header: record n (0-based)
// starts at byte n * recordSize, and the record count is the file size divided
// by the record size (a trailing partial record is not a record). The file is
// mapped into memory, so a read is a copy from the page cache. Every seek and
// read is checked: a position outside the file is an IoError, never a read
// outside the mapping.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens path for reading, positioned at record 0. A file that is already
    // open is closed first. Returns false when the file does not exist or
    // cannot be opened; throws IoError when it exists but is shorter than one
    // record.
    bool open(const std::string& path, int recordSize);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    int recordSize() const { return recordSize_; }
    int recordCount() const { return count_; }
    int position() const { return pos_; }
    bool eof() const { return pos_ >= count_; }

    // Moves the read position to a 0-based record; the record count itself is
    // allowed (the end of the file).
    void seek(int record);
    // The record at the read position; the position advances by one.
    std::span<const std::uint8_t> read();

private:
    void requireOpen(const char* operation) const;

    std::string path_;
    int fd_ = -1;
    const std::uint8_t* data_ = nullptr;
    std::size_t mappedSize_ = 0;
    int recordSize_ = 0;
    int count_ = 0;
    int pos_ = 0;
};

} // namespace lumetra
