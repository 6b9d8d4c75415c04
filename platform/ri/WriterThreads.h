// How many threads a RIB stream writes with unless its "rib" "threads" option asks
// for fewer: the cores the process may use, capped by the environment variable
// RI_THREADS (a positive number; 1 writes on the calling thread alone).
#pragma once

#include <string>

#include "os/Platform.h"

namespace ri {

using os::kThreadsVariable;

// The count, and in `problem` why RI_THREADS was ignored, if it was.
unsigned writerThreads(std::string* problem);

}  // namespace ri
