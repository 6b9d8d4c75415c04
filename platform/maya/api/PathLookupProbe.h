// Lets a test watch and steer MDagPath::getAPathTo: how often it ran, and which status
// it gives instead of its own.
#pragma once

#include "MStatus.h"
#include "MayaApiExport.h"

namespace path_lookup_probe {

OPENMAYA_API int callCount();
// From now on getAPathTo returns `status` (filling the path only when it is success).
OPENMAYA_API void forceStatus(MStatus status);
// Back to getAPathTo's own behaviour, and the count to zero.
OPENMAYA_API void reset();

}  // namespace path_lookup_probe
