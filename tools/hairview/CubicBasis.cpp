#include "CubicBasis.h"

namespace hairview {

void CubicBasis::startWeights(float weights[4]) const {
    // [t^3 t^2 t 1] M at t = 0 is the last row.
    for (int j = 0; j < 4; ++j) weights[j] = m[3][j];
}

void CubicBasis::endWeights(float weights[4]) const {
    for (int j = 0; j < 4; ++j) weights[j] = m[0][j] + m[1][j] + m[2][j] + m[3][j];
}

CubicBasis bezierBasis() { return {{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}, 3}; }

bool namedBasis(const std::string& name, CubicBasis& basis) {
    constexpr float sixth = 1.0f / 6.0f;
    if (name == "bezier") {
        basis = bezierBasis();
    } else if (name == "b-spline") {
        basis = {{{-sixth, 3 * sixth, -3 * sixth, sixth},
                  {3 * sixth, -6 * sixth, 3 * sixth, 0},
                  {-3 * sixth, 0, 3 * sixth, 0},
                  {sixth, 4 * sixth, sixth, 0}},
                 1};
    } else if (name == "catmull-rom") {
        basis = {{{-0.5f, 1.5f, -1.5f, 0.5f}, {1, -2.5f, 2, -0.5f}, {-0.5f, 0, 0.5f, 0}, {0, 1, 0, 0}}, 1};
    } else if (name == "hermite") {
        basis = {{{2, 1, -2, 1}, {-3, -2, 3, -1}, {0, 1, 0, 0}, {1, 0, 0, 0}}, 2};
    } else if (name == "power") {
        basis = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 4};
    } else {
        return false;
    }
    return true;
}

}  // namespace hairview
