// The C entry points of the library (Slo_, Ptc) must never let an exception reach their
// caller, a renderer or a plug-in written in C: running out of memory on a hostile
// file is a report and a failure result like any other bad input.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "Report.h"

namespace ri {

// Through the error handler the process installed, as every report of the library.
inline void reportText(const char* call, const std::string& message) { report(call, "%s", message.c_str()); }

// Runs `body`, turning an exception into a report and `failed`.
template <typename Result, typename Body>
Result guardedCall(const char* call, Result failed, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        reportText(call, "out of memory");
    } catch (const std::exception& error) {
        reportText(call, error.what());
    } catch (...) {
        reportText(call, "unexpected failure");
    }
    return failed;
}

}  // namespace ri
