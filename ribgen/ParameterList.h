// A RenderMan parameter list collected from the variadic form (token, value, ...,
// null token) into the counted form the host's operations take.
#pragma once

#include <cstdarg>
#include <vector>

#include "ritypes.h"

namespace ribgen {

class ParameterList {
  public:
    // Reads token and value pairs up to the first null token; the value that would
    // follow it is not read. The values are kept as pointers and never looked at.
    explicit ParameterList(va_list pairs);

    RtInt count() const { return static_cast<RtInt>(tokens_.size()); }
    RtToken* tokens() { return tokens_.data(); }
    RtPointer* values() { return values_.data(); }

  private:
    std::vector<RtToken> tokens_;
    std::vector<RtPointer> values_;
};

}  // namespace ribgen
