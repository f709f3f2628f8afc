#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lumetra {

// A read-only file of fixed-size records with no header: record n (0-based)
// starts at byte n * recordSize, and the record count is the file size divided
// by the record size (a trailing partial record is not a record). Records are
// read through a small buffer: a few at a time after a seek, more while the
// reading goes on in order. Every seek and read is checked: a position outside
// the file, or a file that has become shorter since it was opened, is an
// IoError.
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
    // cannot be opened; throws IoError when it holds some bytes but fewer than
    // one record. An empty file is a file of zero records.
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
    // The record at the read position; the position advances by one. The
    // bytes stay valid until the next read of this file.
    std::span<const std::uint8_t> read();

private:
    void requireOpen(const char* operation) const;
    void fill();

    std::string path_;
    int fd_ = -1;
    int recordSize_ = 0;
    int count_ = 0;
    int pos_ = 0;
    std::vector<std::uint8_t> buffer_; // records bufferFirst_ .. bufferFirst_ + bufferCount_ - 1
    int bufferFirst_ = 0;
    int bufferCount_ = 0;
};

} // namespace lumetra
