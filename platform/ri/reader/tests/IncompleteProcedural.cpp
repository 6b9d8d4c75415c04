// A procedural library that lacks its Free entry point.
#include "os/Platform.h"
#include "ri.h"

HAIR_EXPORT RtPointer ConvertParameters(RtString parameters) { return parameters; }
HAIR_EXPORT RtVoid Subdivide(RtPointer, RtFloat) { RiSphere(1, -1, 1, 360, RI_NULL); }
