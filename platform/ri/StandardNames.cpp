/*
 * Maps standard filter functions and basis matrices to their names by searching small fixed
 * tables, filters by address and bases by content.
 */
#include "StandardNames.h"

#include <cstring>

#include "ri.h"

namespace ri {

const char* filterName(RtFilterFunc filter) {
    struct Named {
        RtFilterFunc function;
        const char* name;
    };
    static const Named kFilters[] = {{RiGaussianFilter, "gaussian"}, {RiBoxFilter, "box"},
                                     {RiTriangleFilter, "triangle"}, {RiCatmullRomFilter, "catmull-rom"},
                                     {RiSincFilter, "sinc"},         {RiBesselFilter, "bessel"},
                                     {RiDiskFilter, "disk"}};
    // A caller's own function that merely wraps a standard filter has another address and gets
    // null.
    for (const auto& f : kFilters)
        if (f.function == filter) return f.name;
    return nullptr;
}

const char* basisName(const RtBasis basis) {
    struct Named {
        // Points at the exported matrix, so the comparison sees its contents at the time of the
        // call.
        const RtBasis* matrix;
        const char* name;
    };
    static const Named kBases[] = {{&RiBezierBasis, "bezier"},
                                   {&RiBSplineBasis, "b-spline"},
                                   {&RiCatmullRomBasis, "catmull-rom"},
                                   {&RiHermiteBasis, "hermite"},
                                   {&RiPowerBasis, "power"}};
    // A basis is recognised by value: callers often pass their own copy of a standard one.
    for (const auto& b : kBases)
        if (std::memcmp(*b.matrix, basis, sizeof(RtBasis)) == 0) return b.name;
    // The comparison is bitwise: a -0 for a 0, or a sixth rounded differently, ends up here.
    return nullptr;
}

}  // namespace ri
