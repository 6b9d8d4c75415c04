// A library that loads but offers nothing a generator looks for.
#include "os/Platform.h"

HAIR_EXPORT int pluginWithoutExports() { return 0; }
