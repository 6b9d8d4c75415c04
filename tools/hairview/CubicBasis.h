// The cubic bases a RIB file names for its curves, and where a curve passes at the ends
// of its segments.
#pragma once

#include <string>

namespace hairview {

struct CubicBasis {
    float m[4][4];
    int step;

    // Weights of a segment's four control vertices at its start (t = 0) and its end (t = 1).
    void startWeights(float weights[4]) const;
    void endWeights(float weights[4]) const;
};

// The RenderMan default: bezier, step 3.
CubicBasis bezierBasis();
// A basis by its standard name ("bezier", "b-spline", "catmull-rom", "hermite", "power");
// false for any other name.
bool namedBasis(const std::string& name, CubicBasis& basis);

}  // namespace hairview
