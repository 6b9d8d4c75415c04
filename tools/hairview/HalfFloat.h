// A float kept in 16 bits (IEEE 754 binary16) for the strands' colours and opacities: a
// production groom's colours are hundreds of megabytes as floats, and a picture of 8-bit
// sRGB shows no difference finer than a half's 11 bits of precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace hairview {

// The nearest half to `value` (ties to even); beyond the largest half, an infinity
// too, the largest half of its sign, so that a bright colour stays a number.
inline std::uint16_t halfBitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const auto sign = static_cast<std::uint16_t>(bits >> 16 & 0x8000);
    bits &= 0x7fffffff;
    if (bits > 0x7f800000) return sign | 0x7e00;   // not a number
    if (bits >= 0x477ff000) return sign | 0x7bff;  // 65520 and more would round to infinity
    if (bits < 0x38800000)                         // below 2^-14: a subnormal half, in steps of 2^-24
        return sign | static_cast<std::uint16_t>(std::nearbyint(std::fabs(value) * 16777216.0f));
    // The exponent's bias moves from 127 to 15 and 13 bits of the fraction round away.
    return sign | static_cast<std::uint16_t>((bits + 0xfff + (bits >> 13 & 1) - 0x38000000) >> 13);
}

inline float floatOfHalfBits(std::uint16_t half) {
    const std::uint32_t sign = std::uint32_t(half & 0x8000) << 16, magnitude = half & 0x7fff;
    if (magnitude < 0x400) {
        const float value = float(magnitude) * (1.0f / 16777216.0f);
        return sign ? -value : value;
    }
    const std::uint32_t bits =
        sign | (magnitude >= 0x7c00 ? 0x7f800000 | (magnitude & 0x3ff) << 13 : (magnitude << 13) + 0x38000000);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

struct Half {
    // Left as it is when made without a value, as the floats of the arrays are: the
    // arrays are filled straight after they are sized.
    Half() = default;
    Half(float value) : bits(halfBitsOf(value)) {}
    operator float() const { return floatOfHalfBits(bits); }

    std::uint16_t bits;
};

}  // namespace hairview
