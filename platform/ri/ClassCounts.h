// How many values a parameter of each class carries on one primitive. Options,
// attributes, shaders and other calls that are not primitives carry one of each.
#pragma once

#include <cstdint>

#include "ParameterTypes.h"

namespace ri {

struct ClassCounts {
    std::uint64_t uniform = 1;
    std::uint64_t varying = 1;
    std::uint64_t vertex = 1;
    std::uint64_t faceVarying = 1;

    std::uint64_t of(ParameterClass c) const {
        switch (c) {
            case ParameterClass::Uniform:
                return uniform;
            case ParameterClass::Varying:
                return varying;
            case ParameterClass::Vertex:
                return vertex;
            case ParameterClass::FaceVarying:
            case ParameterClass::FaceVertex:
                return faceVarying;
            default:
                return 1;
        }
    }
};

}  // namespace ri
