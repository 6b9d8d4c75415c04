// One strand's values of the parameters declared through ParameterRegistry.
#pragma once

#include <vector>

#include "shaper/host/AttributeHandle.h"
#include "shaper/math/Matrix4.h"

struct ParameterValues {
    // Each fills the empty vector it is given, or leaves it empty.
    virtual void getMatrices(const AttributeHandle& handle, std::vector<Matrix4f>* out) = 0;
    virtual void getFloats(const AttributeHandle& handle, std::vector<float>* out) = 0;
    virtual void getFloat(const AttributeHandle& handle, float* out) = 0;
};
