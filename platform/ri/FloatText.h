// A float as RIB text: the shortest form that reads back to the same 32-bit value.
#pragma once

#include <cmath>
#include <cstddef>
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

}  // namespace ri
