// Procedural primitives. The three built-in procedurals are written as Procedural
// requests for the renderer to expand; a caller's own subdivide function is code that
// a RIB file cannot carry, so it is expanded into the stream at once.
#include "SimpleRequests.h"
#include "ri.h"

using namespace ri;

namespace {
struct BuiltIn {
    RtProcSubdivFunc function;
    const char* name;
    std::size_t strings;  // how many strings its data holds
};

const BuiltIn* builtInFor(RtProcSubdivFunc function) {
    static const BuiltIn kBuiltIns[] = {{RiProcDelayedReadArchive, "DelayedReadArchive", 1},
                                        {RiProcRunProgram, "RunProgram", 2},
                                        {RiProcDynamicLoad, "DynamicLoad", 2}};
    for (const auto& b : kBuiltIns)
        if (b.function == function) return &b;
    return nullptr;
}

// The level of detail an expanded procedural is asked for. Without a camera model the
// stream cannot measure the bound on screen, and 1.0 is what every caller expects.
constexpr RtFloat kExpansionDetail = 1.0f;

void writeBuiltIn(RibStream& stream, const BuiltIn& builtIn, RtPointer data, const RtFloat* bound) {
    const auto* strings = static_cast<const char* const*>(data);
    bool complete = strings != nullptr;
    for (std::size_t i = 0; complete && i < builtIn.strings; ++i) complete = strings[i] != nullptr;
    if (!complete || !bound) {
        report("RiProcedural", "%s needs %zu string(s) of data and a bound; ignored", builtIn.name, builtIn.strings);
        return;
    }
    RibEncoder& e = stream.request(Request::Procedural);
    e.string(builtIn.name);
    e.strings(strings, builtIn.strings);
    e.reals(bound, 6);
    stream.endRequest("RiProcedural");
}
}  // namespace

extern "C" RtVoid RiProcedural(RtPointer data, RtBound bound, RtProcSubdivFunc subdivfunc, RtProcFreeFunc freefunc) {
    RibStream* stream = RibStream::current("RiProcedural");
    if (!stream) return;
    if (!subdivfunc) {
        report("RiProcedural", "no subdivide function given; ignored");
    } else if (const BuiltIn* builtIn = builtInFor(subdivfunc)) {
        writeBuiltIn(*stream, *builtIn, data, bound);
    } else {
        subdivfunc(data, kExpansionDetail);
    }
    // The data was handed over with the call; once written or expanded it is no longer
    // needed, as when a renderer is done with a procedural.
    if (freefunc) freefunc(data);
}
