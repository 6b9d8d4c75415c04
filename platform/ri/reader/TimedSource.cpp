#include "TimedSource.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace ri::reader {

std::size_t TimedSource::read(unsigned char* destination, std::size_t capacity) {
    if (timedOut_) return 0;
    for (;;) {
        pollfd ready{descriptor_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeout_);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            timedOut_ = true;
            failure_ = "no answer for " + std::to_string(timeout_) + " ms; the program is stopped";
            return 0;
        }
        const ssize_t n = polled < 0 ? -1 : ::read(descriptor_, destination, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR || errno == EAGAIN) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}

}  // namespace ri::reader
