// The built-in procedural functions. A stream writes procedurals made with them as
// Procedural requests (see RiProcedural); called directly, as a renderer calls them
// when it expands one, they run: the file is read, the program asked, the library
// loaded, and what they make goes into the current stream.
#include <cstdlib>

#include "reader/Procedurals.h"
#include "ri.h"

extern "C" {
RtVoid RiProcDelayedReadArchive(RtPointer data, RtFloat detail) { ri::reader::delayedReadArchive(data, detail); }
RtVoid RiProcRunProgram(RtPointer data, RtFloat detail) { ri::reader::runProgram(data, detail); }
RtVoid RiProcDynamicLoad(RtPointer data, RtFloat detail) { ri::reader::dynamicLoad(data, detail); }

// The standard free function: the data was allocated with malloc by the caller.
RtVoid RiProcFree(RtPointer data) { std::free(data); }
}
