#include "Diagnostics.h"

#include <cstdio>

namespace ri::reader {

void Diagnostics::problem(int line, const char* request, const std::string& message) {
    ++count_;
    // One fprintf per message keeps the line whole when other output interleaves.
    if (request)
        std::fprintf(stderr, "%s:%d: %s: %s\n", source_.c_str(), line, request, message.c_str());
    else
        std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), line, message.c_str());
}

void Diagnostics::problem(const std::string& message) {
    ++count_;
    std::fprintf(stderr, "%s\n", message.c_str());
}

void Diagnostics::noteOnce(const std::string& key, int line, const char* request, const std::string& message) {
    if (!noted_.insert(key).second) return;
    std::fprintf(stderr, "%s:%d: %s: note: %s\n", source_.c_str(), line, request, message.c_str());
}

}  // namespace ri::reader
