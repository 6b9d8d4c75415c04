// The built-in procedurals run for real: the file, program or library their data
// names produces RIB (or Ri calls) that goes into the current stream in their place,
// each expansion in an attribute scope of its own (ExpansionScope).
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

// The same expansions, saying whether they started: false, with the problem reported,
// when the file, program or library is not there or declines the data. Nothing has
// been written then, and a reader writes the request back as read for a renderer that
// may have what is missing.
bool expandDelayedReadArchive(char* const* strings, RtFloat detail);
bool expandRunProgram(char* const* strings, RtFloat detail);
bool expandDynamicLoad(char* const* strings, RtFloat detail);

// The data of a built-in procedural as callers of RiProcedural hand it over: an array
// of string pointers and the strings, in one block that RiProcFree (free) releases.
RtPointer makeProceduralData(const Span<RtToken>& strings);

// Replays a Procedural request: runs it at once when the read expands procedurals,
// else passes it on to the stream.
void replayProcedural(RequestArguments& arguments);

// Expands a Procedural2 request when the read expands procedurals and its generator
// is one this library runs ("DelayedReadArchive", "DelayedReadArchive2"). False when
// the caller is to write the request as read: not expanding, a generator that runs
// through the renderer's own plug-in interface, or an archive that cannot be opened.
bool expandProcedural2(RtToken generator, RtInt n, RtToken tokens[], RtPointer values[]);

}  // namespace ri::reader
