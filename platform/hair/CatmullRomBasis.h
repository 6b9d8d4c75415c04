// The catmull-rom spline basis, row-major: interpolates every control point but the
// first and the last, which is why a strand's end points are doubled.
#pragma once

#include "ritypes.h"

namespace hair {

constexpr RtInt kCatmullRomStep = 1;

inline void copyCatmullRomBasis(RtBasis basis) {
    static constexpr RtFloat kBasis[4][4] = {
        {-0.5f, 1.5f, -1.5f, 0.5f},
        {1.0f, -2.5f, 2.0f, -0.5f},
        {-0.5f, 0.0f, 0.5f, 0.0f},
        {0.0f, 1.0f, 0.0f, 0.0f},
    };
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) basis[i][j] = kBasis[i][j];
}

}  // namespace hair
