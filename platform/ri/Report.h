// Problems with a caller's requests are reported as one line on the standard error
// stream, naming the call, so that a person can find the call that went wrong.
#pragma once

namespace ri {

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void report(const char* call, const char* format, ...);

}  // namespace ri
