// A procedural library for the DynamicLoad tests: the parameter string is a radius,
// Subdivide makes a sphere of it, with the number of conversions so far as its
// zmax (state kept while the library stays loaded); "none" converts to null.
#include <cstdlib>
#include <cstring>

#include "os/Platform.h"
#include "ri.h"

namespace {
int conversions = 0;
}

HAIR_EXPORT RtPointer ConvertParameters(RtString parameters) {
    if (std::strcmp(parameters, "none") == 0) return nullptr;
    auto* radius = static_cast<RtFloat*>(std::malloc(2 * sizeof(RtFloat)));
    radius[0] = static_cast<RtFloat>(std::atof(parameters));
    radius[1] = static_cast<RtFloat>(++conversions);
    return radius;
}

HAIR_EXPORT RtVoid Subdivide(RtPointer data, RtFloat) {
    const auto* radius = static_cast<const RtFloat*>(data);
    RiSphere(radius[0], -1.0f, radius[1], 360.0f, RI_NULL);
}

HAIR_EXPORT RtVoid Free(RtPointer data) { std::free(data); }
