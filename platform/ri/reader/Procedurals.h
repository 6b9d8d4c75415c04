// The built-in procedurals run for real: the file, program or library their data
// names produces RIB (or Ri calls) that goes into the current stream in their place.
#pragma once

#include "RequestArguments.h"
#include "ritypes.h"

namespace ri::reader {

// Data: one string, the RIB file.
void delayedReadArchive(RtPointer data, RtFloat detail);
// Data: "program args" and the data string handed to it with the detail.
void runProgram(RtPointer data, RtFloat detail);
// Data: the library's name and the parameter string for its ConvertParameters.
void dynamicLoad(RtPointer data, RtFloat detail);

// The data of a built-in procedural as callers of RiProcedural hand it over: an array
// of string pointers and the strings, in one block that RiProcFree (free) releases.
RtPointer makeProceduralData(const Span<RtToken>& strings);

// Replays a Procedural request: runs it at once when the read expands procedurals,
// else passes it on to the stream.
void replayProcedural(RequestArguments& arguments);

}  // namespace ri::reader
