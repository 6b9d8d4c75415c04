// Colours and opacities kept as halves: every half reads back as itself, a float goes
// to the nearest half, ties to the even one, and what lies past the largest half, an
// infinity too, stays a number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "HalfFloat.h"

namespace {

using hairview::floatOfHalfBits;
using hairview::Half;
using hairview::halfBitsOf;

TEST(HalfFloat, EveryHalfReadsBackAsItself) {
    for (std::uint32_t bits = 0; bits <= 0xffff; ++bits) {
        const float value = floatOfHalfBits(std::uint16_t(bits));
        if ((bits & 0x7fff) > 0x7c00) {
            EXPECT_TRUE(std::isnan(value)) << bits;
            EXPECT_TRUE(std::isnan(float(Half(value)))) << bits;
        } else if ((bits & 0x7fff) == 0x7c00) {
            EXPECT_TRUE(std::isinf(value)) << bits;
        } else {
            EXPECT_EQ(halfBitsOf(value), bits) << value;
        }
    }
    EXPECT_EQ(floatOfHalfBits(0x3c00), 1.0f);
    EXPECT_EQ(floatOfHalfBits(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(floatOfHalfBits(0xc000), -2.0f);
}

TEST(HalfFloat, AFloatBecomesTheNearestHalfTiesToEven) {
    struct Case {
        float value;
        std::uint16_t bits;
    };
    const float step = std::ldexp(1.0f, -10);  // between halves from 1 to 2
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f + step * 0.49f, 0x3c00},
        {1.0f + step * 0.5f, 0x3c00},  // a tie, to the even half below
        {1.0f + step * 1.5f, 0x3c02},  // a tie, to the even half above
        {1.0f + step * 0.51f, 0x3c01},
        {2.0f - step * 0.25f, 0x4000},  // rounds up into the next power of two
        {65504.0f, 0x7bff},
        {65519.0f, 0x7bff},
        {1e6f, 0x7bff},  // past the largest half: the largest
        {-std::numeric_limits<float>::max(), 0xfbff},
        {std::ldexp(1.0f, -14), 0x0400},                          // the smallest normal half
        {std::ldexp(1.0f, -24), 0x0001},                          // the smallest subnormal
        {std::ldexp(1.0f, -25), 0x0000},                          // half of it, a tie, to zero
        {std::ldexp(3.0f, -25), 0x0002},                          // a tie, to the even subnormal above
        {std::ldexp(1.0f, -14) - std::ldexp(1.0f, -26), 0x0400},  // subnormals round up into the normals
        {1e-30f, 0x0000},
    };
    for (const Case& c : cases) EXPECT_EQ(halfBitsOf(c.value), c.bits) << c.value;
    EXPECT_EQ(halfBitsOf(std::numeric_limits<float>::infinity()), 0x7bff);
}

}  // namespace
