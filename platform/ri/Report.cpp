#include "Report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "RibStream.h"
#include "ri.h"

namespace ri {

namespace {

// Point-cloud and shader-info calls may report from several threads of a renderer.
std::atomic<RtErrorHandler> gHandler{RiErrorPrint};
thread_local ReportRedirect* gRedirect = nullptr;

void deliver(RtInt code, RtInt severity, const char* call, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (gRedirect && severity < RIE_SEVERE) {
        gRedirect->take(text);
        return;
    }
    char message[640];
    std::snprintf(message, sizeof message, "%s: %s", call, text);
    gHandler.load()(code, severity, message);
}

const char* ribNameOf(RtErrorHandler handler) {
    if (handler == RiErrorIgnore) return "ignore";
    if (handler == RiErrorPrint) return "print";
    if (handler == RiErrorAbort) return "abort";
    return nullptr;
}

}  // namespace

ReportRedirect::ReportRedirect(Sink sink, void* context) : sink_(sink), context_(context), outer_(gRedirect) {
    gRedirect = this;
}

ReportRedirect::~ReportRedirect() { gRedirect = outer_; }

ReportRedirect* ReportRedirect::active() { return gRedirect; }

void writeErrorHandlerRequest(const char* name) {
    RibStream* stream = RibStream::active();
    if (!stream) return;
    stream->request(Request::ErrorHandler).string(name);
    stream->endRequest("RiErrorHandler");
}

void report(const char* call, const char* format, ...) {
    va_list args;
    va_start(args, format);
    deliver(RIE_CONSISTENCY, RIE_ERROR, call, format, args);
    va_end(args);
}

void reportError(RtInt code, RtInt severity, const char* call, const char* format, ...) {
    va_list args;
    va_start(args, format);
    deliver(code, severity, call, format, args);
    va_end(args);
}

}  // namespace ri

using namespace ri;

extern "C" {

RtVoid RiErrorHandler(RtErrorHandler handler) {
    if (!handler) {
        report("RiErrorHandler", "no handler given; the installed one stays");
        return;
    }
    gHandler.store(handler);
    // Only the standard handlers have a name a RIB stream can carry; a program's own
    // handler is a matter of that process alone.
    if (const char* name = ribNameOf(handler)) writeErrorHandlerRequest(name);
}

RtVoid RiErrorIgnore(RtInt, RtInt, char*) {}

RtVoid RiErrorPrint(RtInt, RtInt, char* message) {
    // One fprintf per line keeps the message whole when other output interleaves.
    std::fprintf(stderr, "%s\n", message ? message : "");
}

RtVoid RiErrorAbort(RtInt code, RtInt severity, char* message) {
    RiErrorPrint(code, severity, message);
    // Leaving through exit lets the open stream discard what it had written, so no
    // partial file takes the place of the one that was asked for.
    if (severity >= RIE_ERROR) std::exit(1);
}
}
