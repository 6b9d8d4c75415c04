#include "WriterThreads.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "os/Platform.h"

namespace ri {

unsigned writerThreads(std::string* problem) {
    const unsigned cores = os::usableCores();
    const char* text = std::getenv(kThreadsVariable);
    if (!text || !*text) return cores;
    unsigned cap = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, cap);
    if (error != std::errc() || last != end || cap == 0) {
        if (problem) *problem = std::string(kThreadsVariable) + "=\"" + text + "\" is not a positive whole number; ignored";
        return cores;
    }
    return cap < cores ? cap : cores;
}

}  // namespace ri
