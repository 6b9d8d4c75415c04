/*
 * Splits search paths, caps a job's threads and closes written files, leaving what separates
 * entries and how many cores are usable to the platform's own code.
 */
#include "os/Platform.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace os {

// Whether `c`, met after `entry` so far, ends the entry (PlatformPosix.cpp,
// PlatformWindows.cpp).
bool isSearchPathSeparator(char c, const std::string& entry);

std::vector<std::string> searchPathEntries(const std::string& path) {
    // One entry is there from the start, so an empty path gives one empty entry, and "/x::/y"
    // gives three.
    std::vector<std::string> entries(1);
    for (const char c : path) {
        if (isSearchPathSeparator(c, entries.back()))
            entries.emplace_back();
        else
            entries.back() += c;
    }
    return entries;
}

unsigned threadsAllowed(const char* variable, std::string* problem) {
    const unsigned cores = usableCores();
    const char* text = variable ? std::getenv(variable) : nullptr;
    if (!text || !*text) return cores;
    unsigned cap = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, cap);
    // "8x" parses as 8 but stops short of `end`; a number too large for unsigned sets `error`.
    if (error != std::errc() || last != end || cap == 0) {
        if (problem) *problem = std::string(variable) + "=\"" + text + "\" is not a positive whole number; ignored";
        return cores;
    }
    return cap < cores ? cap : cores;
}

bool closeWrittenFile(std::FILE* file) {
    const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
    // fclose may overwrite errno, so the flush's reason is kept.
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed) errno = flushError;
    return flushed && closed;
}

}  // namespace os
