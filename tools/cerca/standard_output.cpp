/*
 * Buffer collects output in a 64 KiB array and writes it to descriptor 1 with write(2), keeping
 * the error number of the first failed write. StandardOutput puts an ostream on it. Both overflow
 * and a flush go through drain. Once error_ is set, drain writes nothing and returns false, so
 * overflow returns eof and the stream goes bad. Failures only reach the caller through finish,
 * which drains, closes the descriptor and throws; the destructor calls it too but swallows the
 * error.
 */
#include "cerca/standard_output.h"

#include "common/file_error.h"

#include <unistd.h>

#include <cerrno>

namespace lumetra::cerca {

StandardOutput::Buffer::Buffer() {
    // The put area is the whole array, starting empty.
    setp(bytes_.data(), bytes_.data() + bytes_.size());
}

bool StandardOutput::Buffer::drain() {
    const char* next = pbase();
    // The loop continues after partial writes, each one advancing next by the count written, until
    // all held bytes are out or a write fails.
    while (error_ == 0 && next < pptr()) {
        const ssize_t written =
            ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 counts as EIO, so the loop cannot spin without progress.
        if (written <= 0)
            error_ = written < 0 ? errno : EIO;
        else
            next += written;
    }
    // The put area is reset even after a failure, so the held bytes are dropped rather than kept
    // for another attempt.
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    return error_ == 0;
}

StandardOutput::Buffer::int_type StandardOutput::Buffer::overflow(int_type c) {
    if (!drain())
        return traits_type::eof();
    // The character that did not fit goes into the buffer that drain has just emptied.
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int StandardOutput::Buffer::sync() {
    return drain() ? 0 : -1;
}

// buffer_ is declared before stream_, so it is built before the stream that points at it.
StandardOutput::StandardOutput() : stream_(&buffer_) {}

StandardOutput::~StandardOutput() {
    try {
        finish();
    } catch (const OutputError&) {
        // Unreported: finish() is called before the end wherever it counts.
    }
}

void StandardOutput::finish() {
    if (finished_)
        return;
    finished_ = true;
    // The first write error takes precedence over an error from close.
    int error = buffer_.drain() ? 0 : buffer_.error();
    // close can report a write error that the system deferred. EINTR from close is not treated as
    // a failure.
    if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        throw OutputError("impossibile scrivere lo standard output: " + reasonOf(error));
}

} // namespace lumetra::cerca
