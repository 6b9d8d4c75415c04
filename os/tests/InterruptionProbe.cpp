// A library that records a file for removal on an interruption, as the RIB library does
// for the file it writes, to be freed by whoever loaded it before the signal comes.
#include "os/InterruptionCleanup.h"
#include "os/Platform.h"

HAIR_EXPORT int recordForRemovalOnInterruption(const char* path) { return os::removeOnInterruption(path); }
