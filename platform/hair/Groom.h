// Grows a sample groom: strands over a sphere or a plane, deterministic from a seed. The
// same settings give the same hair, bit for bit, on every platform. Sample files and the
// Maya-side hair plug-in's stand-in both grow their hair here.
#pragma once

#include <cstdint>

#include "HairData.h"

namespace hair {

enum class GroomSurface { Sphere, Plane };

struct GroomSettings {
    uint64_t seed = 1;
    GroomSurface surface = GroomSurface::Sphere;
    uint32_t strands = 1000;
    uint32_t pointsPerStrand = 16;
    float length = 1.0f;
    float curl = 0.0f;   // helix radius at the tip, as a fraction of the length
    float noise = 0.0f;  // random wander over the whole strand, as a fraction of the length
    float color[3] = {0.45f, 0.3f, 0.2f};
    float thickness = 0.01f;  // at the root; strands taper to a fifth of it at the tip
    uint32_t omitArrays = 0;  // HAIR array bits left out of the file
};

HairData growGroom(const GroomSettings& settings);

}  // namespace hair
