// The built-in procedural functions. A RIB writer passes them on by name (see
// RiProcedural); running one here would need a RIB reader, which this library does
// not have yet.
#include <cstdlib>

#include "Report.h"
#include "ri.h"

namespace {
void reportNoReader(const char* call) {
    ri::report(call, "expanding this procedural needs a RIB reader, which this library lacks; nothing emitted");
}
}  // namespace

extern "C" {
RtVoid RiProcDelayedReadArchive(RtPointer, RtFloat) { reportNoReader("RiProcDelayedReadArchive"); }
RtVoid RiProcRunProgram(RtPointer, RtFloat) { reportNoReader("RiProcRunProgram"); }
RtVoid RiProcDynamicLoad(RtPointer, RtFloat) { reportNoReader("RiProcDynamicLoad"); }

// The standard free function: the data was allocated with malloc by the caller.
RtVoid RiProcFree(RtPointer data) { std::free(data); }
}
