// The requests that make lights and objects as a RIB reader replays them: the handle
// is the number or name the file gave, and the stream writes it back as it was, where
// a C caller gets the stream's own numbers.
#pragma once

#include "Requests.h"
#include "ritypes.h"

namespace ri {

// A handle as a file wrote it: a name, or the number when the name is null.
struct HandleAsRead {
    const char* name = nullptr;
    RtInt number = 0;
};

// LightSource or AreaLightSource with the file's handle.
RtLightHandle lightSourceAsRead(Request request, RtToken name, const HandleAsRead& handle, RtInt n, RtToken tokens[],
                                RtPointer values[]);
RtObjectHandle objectBeginAsRead(const HandleAsRead& handle);

}  // namespace ri
