// A parameter list in the counted form the Ri calls take: n, tokens, values. It points
// into the arguments it was built from, which outlive the call.
#pragma once

#include <vector>

#include "UndeclaredParameters.h"
#include "ritypes.h"

namespace ri::reader {

struct ParameterList {
    std::vector<RtToken> tokens;
    std::vector<RtPointer> values;
    // Pointer arrays for string values, one per string parameter.
    std::vector<std::vector<RtToken>> stringValues;
    // The entries that no declaration sizes, with the shape their values were read in.
    std::vector<UndeclaredParameter> undeclared;

    void clear() {
        tokens.clear();
        values.clear();
        stringValues.clear();
        undeclared.clear();
    }
    RtInt n() const { return static_cast<RtInt>(tokens.size()); }
    RtToken* tokenArray() { return tokens.data(); }
    RtPointer* valueArray() { return values.data(); }
};

}  // namespace ri::reader
