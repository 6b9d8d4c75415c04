// A float as RIB text: the shortest form that reads back to the same 32-bit value.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ShortestFloat.h"
#include "ritypes.h"

namespace ri {

// The longest shortest-form float, "-1.17549435e-38", and a separator.
constexpr std::size_t kMaxFloatText = kMaxShortestFloat + 1;
// Reserved beyond the values' own text: writeFloat may write scratch past its end.
constexpr std::size_t kFloatScratch = kShortestFloatRoom;

// Text has no infinity or NaN: such values are written as the largest finite float of
// their sign (NaN as 0) and counted, for the request to report.
inline char* writeFloat(char* out, RtFloat value, std::size_t& nonFinite) {
    if (!std::isfinite(value)) {
        ++nonFinite;
        value = std::isnan(value) ? 0.0f : std::copysign(std::numeric_limits<RtFloat>::max(), value);
    }
    return writeShortestFloat(out, value);
}

// Writes the values, each after a space but the first unless `spaceFirst`. A value
// with the same bits as the one before takes a copy of its text: grooms repeat values
// side by side (an opacity for each of three channels, constant colours and widths).
inline char* writeFloats(char* out, const RtFloat* values, std::size_t count, bool spaceFirst,
                         std::size_t& nonFinite) {
    std::uint32_t previousBits = 0;
    const char* previousText = nullptr;  // null until a finite value has been written
    std::size_t previousLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 || spaceFirst) *out++ = ' ';
        std::uint32_t bits;
        std::memcpy(&bits, values + i, sizeof bits);
        if (previousText && bits == previousBits) {
            std::memcpy(out, previousText, previousLength);
            out += previousLength;
            continue;
        }
        char* const text = out;
        out = writeFloat(out, values[i], nonFinite);
        // An infinity or NaN is written again each time, so that each one is counted.
        if ((bits & 0x7f800000u) != 0x7f800000u) {
            previousBits = bits;
            previousText = text;
            previousLength = static_cast<std::size_t>(out - text);
        }
    }
    return out;
}

}  // namespace ri
