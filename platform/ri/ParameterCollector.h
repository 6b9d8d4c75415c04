// Turns the variadic form of a parameter list (token, value, ..., null token) into the
// counted form the V calls take.
#pragma once

#include <cstdarg>
#include <vector>

#include "ritypes.h"

namespace ri {

class ParameterCollector {
  public:
    // Reads pairs from args up to the null token; the value after it is never read.
    explicit ParameterCollector(va_list args) {
        while (RtToken token = va_arg(args, RtToken)) {
            tokens_.push_back(token);
            values_.push_back(va_arg(args, RtPointer));
        }
    }

    RtInt count() const { return static_cast<RtInt>(tokens_.size()); }
    // Null when the list is empty, as the counted form expects.
    RtToken* tokens() { return tokens_.empty() ? nullptr : tokens_.data(); }
    RtPointer* values() { return values_.empty() ? nullptr : values_.data(); }

  private:
    std::vector<RtToken> tokens_;
    std::vector<RtPointer> values_;
};

}  // namespace ri
