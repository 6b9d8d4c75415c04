// Where the shaper declares the parameters it needs on a prototype. The host keeps them
// and later hands their per-strand values back through ParameterValues.
#pragma once

#include "shaper/host/AttributeHandle.h"

struct ParameterRegistry {
    // The host keeps `target` and writes the parameter's value there.
    virtual void declareInt(int32_t* target, const char* name, int32_t zero, int32_t defaultValue, int32_t lowest,
                            int32_t highest) = 0;
    virtual AttributeHandle declareAttribute(const char* name, int32_t kind, int32_t zero,
                                             const char* defaultString) = 0;
};
