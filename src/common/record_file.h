#pragma once

#include "common/short_string.h"

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lumetra {

class IoError;

// A read-only file of fixed-size records with no header: record n (0-based)
// starts at byte n * recordSize, and the record count is the file size divided
// by the record size (a trailing partial record is not a record). Record
// numbers are signed 16-bit values in the files, so no file holds more than
// MaxRecords records. Records are read through a buffer: a few at a time after
// a seek, large blocks while the reading goes on in order; a run is scanned
// where it lies in the file's mapped pages. Every seek and read is checked: a
// position outside the file, or a file that has become shorter since it was
// opened, is an IoError. Errors number records from 1.
//
// Another program writing over an open file in place (copying another data
// set over it) changes the bytes read, but not the record count or what the
// readers keep in memory; changed() tells it by the file's size, modification
// and change times and its first and last records, so that a reader can open
// its files afresh.
class RecordFile {
public:
    static constexpr int MaxRecords = 32767;

    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens path for reading, positioned at record 0. A file that is already
    // open is closed first. Returns false when the file does not exist or
    // cannot be opened; throws IoError when it is not a regular file (a FIFO,
    // a folder, a device: told without waiting for a FIFO's writer), when it
    // holds some bytes but fewer than one record, or more than MaxRecords
    // records. An empty file is a file of zero records.
    bool open(const std::string& path, int recordSize);
    // open, where a file that cannot be opened is an IoError too.
    void openOrThrow(const std::string& path, int recordSize);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    int recordSize() const { return recordSize_; }
    int recordCount() const { return count_; }
    int position() const { return pos_; }
    bool eof() const { return pos_ >= count_; }

    // Whether path names the file this one has open (the same device and
    // inode), and not another file put in its place since it was opened.
    bool isFileAt(const std::string& path) const;

    // Whether the open file has been written since it was opened: its size,
    // its modification time or its change time (which no one can set back,
    // as `touch -r` sets the other; a name of the file made or removed, which
    // moves it too, is no change of its bytes) is no longer what it was
    // then, or, for writes within one tick of the clock those times are kept
    // by, its first or its last record holds other bytes. One fstat and two
    // reads; a closed file has not changed.
    bool changed() const;
    // Whether another file has taken the path the file was opened at (put
    // in its place by a rename): a file that is there and is not this one.
    bool replaced() const;

    // Moves the read position to a 0-based record; the record count itself is
    // allowed (the end of the file).
    void seek(int record);
    // The record at the read position; the position advances by one. The
    // bytes stay valid until the next read of this file.
    std::span<const std::uint8_t> read();

    // The first record from `from` up to `to` - 1 (0-based) whose short-string
    // field begins with text (see beginsWith), or -1 when none does. It finds
    // and fails as seeking to each record in turn and reading it would, but
    // compares the field where it lies in the file's pages, copying nothing.
    // The read position ends just past the last record compared; with `from`
    // not below `to` nothing is read and it stays.
    int findPrefix(int from, int to, ShortField field, std::string_view text);

    // Calls visit(context, record, bytes) for every record of the file, in
    // order, where it lies in the file's pages, copying nothing. visit must
    // neither throw nor allocate: a file cut short meanwhile ends the visit
    // at once (without unwinding) and is the read error of that record.
    using RecordVisitor = void (*)(void* context, int record, const std::uint8_t* bytes);
    void visitRecords(RecordVisitor visit, void* context);

private:
    void requireOpen(const char* operation) const;
    // The records the file holds now, of those it held when opened.
    int heldRecords() const;
    void requireReadable() const;
    // The error for a record at the read position that the file no longer
    // holds or cannot give.
    IoError unreadable() const;
    // The file's records, mapped on the first scan and until the file closes.
    const std::uint8_t* mapped();
    // The bytes of the first and the last record, as far as they can be
    // read.
    std::string ends() const;
    // Reads up to `wanted` records from the read position on into the buffer.
    void fill(int wanted);

    std::string path_;
    int fd_ = -1;
    int recordSize_ = 0;
    int count_ = 0;
    int pos_ = 0;
    // The file's size, times and ends when it was opened.
    off_t openedSize_ = 0;
    timespec openedModified_{};
    timespec openedChanged_{};
    nlink_t openedLinks_ = 0;
    std::string openedEnds_;
    std::unique_ptr<std::uint8_t[]>
        buffer_;             // records bufferFirst_ .. bufferFirst_ + bufferCount_ - 1
    int bufferCapacity_ = 0; // in records
    int bufferFirst_ = 0;
    int bufferCount_ = 0;
    const std::uint8_t* map_ = nullptr;
    std::size_t mapBytes_ = 0;
};

} // namespace lumetra
