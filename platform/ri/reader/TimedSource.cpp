/*
 * Waits for input before each read, for the silence allowance or the time left to the deadline,
 * whichever is shorter. Reaching a limit records the reason and makes this and later reads return
 * 0, which is also what the end of the answer and a read error return.
 */
#include "TimedSource.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "os/Platform.h"

namespace ri::reader {

std::size_t TimedSource::giveUp(std::string why) {
    limitReached_ = true;
    failure_ = std::move(why) + "; the program is stopped";
    return 0;
}

std::size_t TimedSource::read(unsigned char* destination, std::size_t capacity) {
    if (limitReached_) return 0;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        if (left <= 0) return giveUp("running for more than " + std::to_string(total_) + " ms in all");
        const int wait = static_cast<int>(std::min<long long>(silence_, left));
        const int polled = os::waitForInput(descriptor_, wait);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            // With 1000 ms of silence allowed and 300 left, the wait is 300, so its timeout means
            // the deadline and not silence.
            if (wait < silence_) continue;  // the deadline, found at the top
            return giveUp("no answer for " + std::to_string(silence_) + " ms");
        }
        // Never more than the answer may still hold, so that nothing past it is taken.
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, maxBytes_ - bytes_ + 1));
        const ssize_t n = polled < 0 ? -1 : ::read(descriptor_, destination, room);
        if (n >= 0) {
            bytes_ += static_cast<std::uint64_t>(n);
            // The room leaves one byte over the limit: with 100 allowed and 100 taken, one more
            // byte trips this test, while an answer of exactly 100 can still end normally.
            if (bytes_ > maxBytes_) return giveUp("an answer larger than " + std::to_string(maxBytes_) + " bytes");
            return static_cast<std::size_t>(n);
        }
        if (errno == EINTR || errno == EAGAIN) continue;
        failure_ = std::strerror(errno);
        return 0;
    }
}

}  // namespace ri::reader
