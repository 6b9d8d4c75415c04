// The hair system's record for a parameter or a geometry attribute. The shaper copies it,
// persists it and hands it back unchanged; of its fields it reads only `detail`.
#pragma once

#include <cstdint>
#include <string>

struct AttributeHandle {
    int32_t index = -1;
    // For normals: kPerPoint or kPerFaceVertex; any other value leaves normals alone.
    int32_t detail = 1;
    int32_t extra = 0;
    std::string name;

    static constexpr int32_t kPerPoint = 2;
    static constexpr int32_t kPerFaceVertex = 4;
};
