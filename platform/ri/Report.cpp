#include "Report.h"

#include <cstdarg>
#include <cstdio>

namespace ri {

void report(const char* call, const char* format, ...) {
    // One fprintf per line keeps the message whole when other output interleaves.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(stderr, "%s: %s\n", call, text);
}

}  // namespace ri
