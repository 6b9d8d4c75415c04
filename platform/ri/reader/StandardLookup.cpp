/*
 * Finds a filter function or basis matrix by asking for the name of each candidate and comparing
 * it with the one given, so no second table of names has to be kept in step.
 */
#include "StandardLookup.h"

#include "StandardNames.h"
#include "ri.h"

namespace ri::reader {

RtFilterFunc filterNamed(std::string_view name) {
    for (RtFilterFunc filter : {RiGaussianFilter, RiBoxFilter, RiTriangleFilter, RiCatmullRomFilter, RiSincFilter,
                                RiBesselFilter, RiDiskFilter}) {
        const char* known = filterName(filter);
        // The null test comes first because a string_view cannot be compared with a null pointer.
        if (known && name == known) return filter;
    }
    return nullptr;
}

RtFloat (*basisNamed(std::string_view name))[4] {
    for (RtFloat(*basis)[4] : {RiBezierBasis, RiBSplineBasis, RiCatmullRomBasis, RiHermiteBasis, RiPowerBasis}) {
        const char* known = basisName(basis);
        if (known && name == known) return basis;
    }
    return nullptr;
}

}  // namespace ri::reader
