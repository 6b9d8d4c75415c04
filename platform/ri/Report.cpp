#include "Report.h"

#include <cstdarg>
#include <cstdio>

namespace ri {

namespace {
thread_local ReportRedirect* redirect = nullptr;
}

ReportRedirect::ReportRedirect(Sink sink, void* context) : sink_(sink), context_(context), outer_(redirect) {
    redirect = this;
}

ReportRedirect::~ReportRedirect() { redirect = outer_; }

void report(const char* call, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (redirect) {
        redirect->sink_(redirect->context_, text);
        return;
    }
    // One fprintf per line keeps the message whole when other output interleaves.
    std::fprintf(stderr, "%s: %s\n", call, text);
}

}  // namespace ri
