/*
 * Collects text in a buffer and hands it to the descriptor once 64 KiB have gathered or on flush.
 * The first error number is kept, and later text is dropped.
 */
#include "cli/TextOutput.h"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr size_t BlockBytes = 64 * 1024;

// Writes all of `bytes`, or returns the error number of the write that failed.
int WriteAll(int descriptor, std::string_view bytes) {
    // One write may take only part of the bytes, so the rest is tried again.
    while (!bytes.empty()) {
#if defined(_WIN32)
        const unsigned piece = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        const int written = _write(descriptor, bytes.data(), piece);
#else
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
#endif
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        // Without this, a write that takes nothing would loop forever.
        if (written == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

} // namespace

void DescriptorOutput::write(std::string_view text) {
    if (failure_ != 0) return;
    buffer_ += text;
    if (buffer_.size() >= BlockBytes) flush();
}

void DescriptorOutput::flush() {
    if (failure_ == 0 && !buffer_.empty()) failure_ = WriteAll(descriptor_, buffer_);
    // Cleared after a failure too, as those bytes are not retried.
    buffer_.clear();
}
