// The exports of corvaneRibGen and the line it writes when a process loads it, so
// that a render log shows which build of the generator ran and from where.
#include <cstdio>

#include "HairRibGen.h"
#include "os/Platform.h"

HAIR_EXPORT RIBGen* RIBGenCreate() { return new HairRibGen(); }

HAIR_EXPORT void RIBGenDestroy(RIBGen* generator) { delete generator; }

namespace {

constexpr int kBuildNumber = 93;
constexpr const char* kBuildDate = "28/06/2009";
constexpr const char* kVersion = "0.0.93";

struct LoadBanner {
    LoadBanner() {
        const std::string path = os::modulePathOf(reinterpret_cast<const void*>(&RIBGenCreate));
        std::fprintf(stderr, "%s build %d(%s) version %s\n", path.c_str(), kBuildNumber, kBuildDate, kVersion);
        std::fflush(stderr);
    }
};
const LoadBanner banner;

}  // namespace
