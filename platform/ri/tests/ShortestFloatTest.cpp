// Our shortest float text is std::to_chars's, character for character.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "ShortestFloat.h"

namespace ri::test {
namespace {

// Formats floats with writeShortestFloat and with std::to_chars and requires identical characters.
// Both helpers build their string from the start of a buffer and the end pointer the formatter
// gives back, so no terminator is needed.
std::string standard(float value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ours(float value) {
    char text[32];
    return std::string(text, writeShortestFloat(text, value));
}

TEST(ShortestFloat, MatchesTheStandardLibraryOnTheEdgeCases) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216.
    const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.3f, 2.5f, 10.0f, 100.0f, 1e4f, 1e5f, 123456.0f,
                           1234567.0f, 16777216.0f, 16777217.0f, 1e8f, 1.5e8f, 3.4028235e38f, 1e-3f, 1e-4f,
                           1.234e-5f, 9.999999e-5f, 1e-12f, 1.17549435e-38f, 1e-45f, 0.01f, 0.083f, 0.333333343f,
                           std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                           std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 8388608.0f, 4.0e-40f};
    for (float value : cases) {
        EXPECT_EQ(ours(value), standard(value)) << std::hexfloat << value;
        EXPECT_EQ(ours(-value), standard(-value)) << std::hexfloat << -value;
    }
}

TEST(ShortestFloat, MatchesTheStandardLibraryAcrossAllExponents) {
    // A stride prime to every field of the bit pattern visits each exponent with many
    // significands, powers of two among them.
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 4093) {
        // The loop counter has 64 bits because a 32-bit one would wrap before reaching the limit
        // and never stop.
        const auto pattern = static_cast<std::uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value)) continue;
        // Stops at the first mismatch, as the loop tries about a million patterns.
        ASSERT_EQ(ours(value), standard(value)) << std::hex << pattern;
    }
    // Runs from the smallest subnormal, 2^-149, to the largest finite power, 2^127. Floats just
    // below a power of two usually lie closer together than those above it, which makes the
    // shortest text easier to get wrong.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        ASSERT_EQ(ours(power), standard(power)) << exponent;
    }
}

}  // namespace
}  // namespace ri::test
