// Queries the renderer answers about the stream being written: the Maya renderer
// plug-in's RxOption.
#pragma once

#include "ri.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Looks up an option of the open stream by name: "category:token" for what Option set
   (e.g. "user:shadingrate"), "Format" (x resolution, y resolution, pixel aspect ratio,
   as three floats) or "Frame" (the number of the open frame, an integer). On success
   copies the values into result and returns 0; resulttype receives their type and
   resultcount the number of floats, integers or string pointers. Returns -1 when the
   option is unknown or not set, and -2 when resultsize bytes cannot hold the values
   (resulttype and resultcount still say what it would take). */
RI_API int RxOption(const char* name, void* result, int resultsize, RxInfoType_t* resulttype, int* resultcount);

#ifdef __cplusplus
}
#endif
