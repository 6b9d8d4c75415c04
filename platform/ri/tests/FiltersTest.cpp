// Filter weights against values worked out independently, to twelve digits, over the
// whole range a pixel filter is used in: narrow filters and very wide ones.
#include <gtest/gtest.h>

#include <cmath>

#include "ri.h"

namespace {

struct Weight {
    RtFloat x, y, xwidth, ywidth;
    double expected;
};

void expectWeights(RtFilterFunc filter, const char* name, std::initializer_list<Weight> weights) {
    for (const Weight& w : weights) {
        const double tolerance = 1e-5 * std::fabs(w.expected) + 1e-9;
        EXPECT_NEAR(filter(w.x, w.y, w.xwidth, w.ywidth), w.expected, tolerance)
            << name << " at (" << w.x << ", " << w.y << ") width " << w.xwidth;
    }
}

// 2 J1(pi r) / (pi r), with r the distance from the centre, inside the ellipse of the
// widths.
TEST(Filters, BesselFollowsJ1AtEveryDistance) {
    expectWeights(RiBesselFilter, "bessel",
                  {
                      {0, 0, 2, 2, 1.0},
                      {0.001f, 0, 2, 2, 0.9999987663},
                      {0.5f, 0, 2, 2, 0.721702844903},
                      {0.3f, 0.4f, 2, 2, 0.721702844903},
                      {1, 0, 4, 4, 0.181191754987},
                      {3.5f, 0, 8, 8, -0.0320305114566},
                      {10, 0, 40, 40, -0.00633240414294},
                      {20, 0, 80, 80, -0.0022521568422},
                      {12, 16, 80, 80, -0.0022521568422},
                      {100, 0, 400, 400, -0.000202400722053},
                      // Outside the ellipse the weight is zero.
                      {1.5f, 0, 2, 2, 0.0},
                      {10, 10, 40, 20, 0.0},
                  });
}

}  // namespace
