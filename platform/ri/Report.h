// Problems with a caller's requests are reported as one line on the standard error
// stream, naming the call, so that a person can find the call that went wrong.
#pragma once

namespace ri {

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void report(const char* call, const char* format, ...);

// While one is alive, this thread's reports go to its sink instead of the standard
// error stream: a reader replaying a file takes them as problems of the request it is
// replaying, with the file and the line. Redirects nest; the innermost one is served.
class ReportRedirect {
  public:
    using Sink = void (*)(void* context, const char* text);
    ReportRedirect(Sink sink, void* context);
    ~ReportRedirect();
    ReportRedirect(const ReportRedirect&) = delete;
    ReportRedirect& operator=(const ReportRedirect&) = delete;

  private:
    friend void report(const char*, const char*, ...);
    Sink sink_;
    void* context_;
    ReportRedirect* outer_;
};

}  // namespace ri
