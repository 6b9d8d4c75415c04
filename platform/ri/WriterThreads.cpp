/*
 * Hands back the platform layer's count and problem text unchanged.
 */
#include "WriterThreads.h"

namespace ri {

unsigned writerThreads(std::string* problem) { return os::threadsAllowed(kThreadsVariable, problem); }

}  // namespace ri
