// Parameters that a reader carries through without a declaration. The stream writes
// them under their bare names with the values as they were read, so that whoever
// reads the stream applies its own declaration (a shader's parameters are declared
// only in the shader). C callers cannot reach this: their values carry no size.
#pragma once

#include <cstddef>
#include <vector>

#include "ParameterTypes.h"

namespace ri {

struct UndeclaredParameter {
    // The token pointer of the parameter list the call receives, matched by address.
    const char* token;
    ValueStorage storage;
    std::size_t count;
};

// Makes a list the one the stream consults while the scope lasts; scopes nest, as
// reads nest inside the requests of other reads.
class UndeclaredParameterScope {
  public:
    explicit UndeclaredParameterScope(const std::vector<UndeclaredParameter>& parameters);
    ~UndeclaredParameterScope();
    UndeclaredParameterScope(const UndeclaredParameterScope&) = delete;
    UndeclaredParameterScope& operator=(const UndeclaredParameterScope&) = delete;

  private:
    const std::vector<UndeclaredParameter>* outer_;
};

// The carried parameter of this token, or null.
const UndeclaredParameter* findUndeclared(const char* token);

}  // namespace ri
