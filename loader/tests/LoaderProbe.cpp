// A library for the loader's tests. It counts its loads and unloads in the process's
// environment, which outlives the library, and may export the bridge's entry point.
#include <cstdio>
#include <cstdlib>

#include "os/Platform.h"

namespace {

// Plain C formatting: an inline library template here would carry a unique symbol,
// which makes the dynamic loader keep the library for good and hide its unloading.
void countIn(const char* variable) {
    const char* now = std::getenv(variable);
    char count[16];
    std::snprintf(count, sizeof count, "%d", (now ? std::atoi(now) : 0) + 1);
    os::setEnvironmentVariable(variable, count);
}

struct LoadCounter {
    LoadCounter() { countIn("LOADER_PROBE_LOADS"); }
    ~LoadCounter() { countIn("LOADER_PROBE_UNLOADS"); }
} counter;

}  // namespace

#if defined(LOADER_PROBE_HAS_ENTRY)
struct IPrman;
HAIR_EXPORT IPrman* getIPrman() { return reinterpret_cast<IPrman*>(&counter); }
#endif

// A library of its own that another probe needs; used, so that every linker records the
// need (a Windows DLL imports only the names it uses).
#if defined(LOADER_PROBE_IS_DEPENDENCY)
HAIR_EXPORT int loaderProbeDependency() { return 1; }
#endif
#if defined(LOADER_PROBE_NEEDS_DEPENDENCY)
extern "C" int loaderProbeDependency();
namespace {
const int dependencyAnswer = loaderProbeDependency();
}
#endif
