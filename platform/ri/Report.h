// Every problem the library meets goes, as one line naming the call, to the error
// handler the process installed with RiErrorHandler (RiErrorPrint until then), so that
// a person can find the call that went wrong and a program can act on what failed.
#pragma once

#include <cstdio>

#include "ritypes.h"

// The formats are checked against the printf that formats them: on MinGW that is its own
// C99 printf (the build asks for it), which knows %zu where the system's one does not.
#if defined(__MINGW_PRINTF_FORMAT)
#define RI_REPORT_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define RI_REPORT_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define RI_REPORT_FORMAT(formatIndex, firstArgument)
#endif

namespace ri {

// A request the library could not carry out as given and went on without: an error of
// inconsistent values, the common case.
RI_REPORT_FORMAT(2, 3)
void report(const char* call, const char* format, ...);

// A problem with its own code and severity (RIE_...).
RI_REPORT_FORMAT(4, 5)
void reportError(RtInt code, RtInt severity, const char* call, const char* format, ...);

// While one is alive, this thread's reports below severe go to its sink instead of the
// error handler: a reader replaying a file takes them as problems of the request it is
// replaying, with the file and the line. Severe ones (the output is lost) still reach
// the handler, which the program reading watches. Redirects nest; the innermost serves.
class ReportRedirect {
  public:
    using Sink = void (*)(void* context, const char* text);
    ReportRedirect(Sink sink, void* context);
    ~ReportRedirect();
    ReportRedirect(const ReportRedirect&) = delete;
    ReportRedirect& operator=(const ReportRedirect&) = delete;

    // The innermost redirect of this thread, or null.
    static ReportRedirect* active();
    void take(const char* text) const { sink_(context_, text); }

  private:
    Sink sink_;
    void* context_;
    ReportRedirect* outer_;
};

// Writes ErrorHandler "name" into the open stream and leaves the process's handler as it
// is: a handler named in RIB that is being read is meant for the renderer of the output,
// not for the program reading it, whose own handler decides what its problems mean.
void writeErrorHandlerRequest(const char* name);

}  // namespace ri
