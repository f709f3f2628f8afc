#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <streambuf>

namespace lumetra::cerca {

// Output that could not be written: the message says why.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tool's standard output, every write to it checked: output lost (a full
// disk, a device error, a pipe whose reader has gone while SIGPIPE is
// ignored) is an error, never a success with nothing written. Once a write
// has failed, nothing more is written and the stream is bad, so that a long
// output can stop at once.
class StandardOutput {
public:
    StandardOutput();
    ~StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& stream() { return stream_; }

    // Writes out what is held and closes standard output; an OutputError when
    // a write, the flush or the close failed. Once it has returned or thrown,
    // it does nothing.
    void finish();

private:
    class Buffer : public std::streambuf {
    public:
        Buffer();
        // Writes out what is held; false once a write has failed.
        bool drain();
        int error() const { return error_; }

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        std::array<char, std::size_t{64} * 1024> bytes_{};
        int error_ = 0; // the system's error number of the first write that failed
    };

    Buffer buffer_;
    std::ostream stream_;
    bool finished_ = false;
};

} // namespace lumetra::cerca
