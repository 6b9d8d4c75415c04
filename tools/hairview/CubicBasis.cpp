#include "CubicBasis.h"

#include "ri.h"

namespace hairview {

void CubicBasis::startWeights(float weights[4]) const {
    // [t^3 t^2 t 1] M at t = 0 is the last row.
    for (int j = 0; j < 4; ++j) weights[j] = m[3][j];
}

void CubicBasis::endWeights(float weights[4]) const {
    for (int j = 0; j < 4; ++j) weights[j] = m[0][j] + m[1][j] + m[2][j] + m[3][j];
}

namespace {

// The standard bases are the renderer library's own, so that a curve is drawn through
// the same matrices the library writes and reads.
CubicBasis fromLibrary(const RtBasis basis, RtInt step) {
    CubicBasis cubic{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) cubic.m[i][j] = basis[i][j];
    cubic.step = step;
    return cubic;
}

}  // namespace

CubicBasis bezierBasis() { return fromLibrary(RiBezierBasis, RI_BEZIERSTEP); }

bool namedBasis(const std::string& name, CubicBasis& basis) {
    if (name == "bezier") {
        basis = bezierBasis();
    } else if (name == "b-spline") {
        basis = fromLibrary(RiBSplineBasis, RI_BSPLINESTEP);
    } else if (name == "catmull-rom") {
        basis = fromLibrary(RiCatmullRomBasis, RI_CATMULLROMSTEP);
    } else if (name == "hermite") {
        basis = fromLibrary(RiHermiteBasis, RI_HERMITESTEP);
    } else if (name == "power") {
        basis = fromLibrary(RiPowerBasis, RI_POWERSTEP);
    } else {
        return false;
    }
    return true;
}

}  // namespace hairview
