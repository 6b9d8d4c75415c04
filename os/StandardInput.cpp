/*
 * Finds out with fstat what kind of stream standard input is and picks a call that leaves the
 * bytes in place: tee for a pipe, pread at the current offset for a regular file, a peeking recv
 * for a socket. Any other kind, like a failed call, gives an empty string.
 */
#include "os/StandardInput.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace os {

namespace {

// tee() copies what waits in one pipe into another without consuming it.
std::string peekPipe(std::size_t count) {
    int scratch[2];
    if (pipe2(scratch, O_CLOEXEC) != 0) return {};
    ssize_t copied;
    do {
        copied = tee(STDIN_FILENO, scratch[1], count, 0);
    } while (copied < 0 && errno == EINTR);
    // Zero from tee means no writer is left, and it ends like an error, in an empty string.
    std::string bytes(copied > 0 ? static_cast<std::size_t>(copied) : 0, '\0');
    const ssize_t got = bytes.empty() ? 0 : read(scratch[0], &bytes[0], bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    close(scratch[0]);
    close(scratch[1]);
    return bytes;
}

}  // namespace

std::string peekStandardInput(std::size_t count) {
    struct stat status {};
    if (count == 0 || fstat(STDIN_FILENO, &status) != 0) return {};
    if (S_ISFIFO(status.st_mode)) return peekPipe(count);
    std::string bytes(count, '\0');
    ssize_t got = -1;
    if (S_ISREG(status.st_mode)) {
        // pread takes its own offset and leaves the shared one unmoved.
        const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
        if (at >= 0) got = pread(STDIN_FILENO, &bytes[0], count, at);
    } else if (S_ISSOCK(status.st_mode)) {
        got = recv(STDIN_FILENO, &bytes[0], count, MSG_PEEK);
    }
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

}  // namespace os
