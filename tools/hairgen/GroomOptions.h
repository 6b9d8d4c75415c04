// What hairgen grows: every setting has a default, and the command line may change any.
#pragma once

#include <cstdint>
#include <string>

namespace hairgen {

enum class Surface { Sphere, Plane };

struct GroomOptions {
    uint64_t seed = 1;
    Surface surface = Surface::Sphere;
    uint32_t strands = 1000;
    uint32_t pointsPerStrand = 16;
    float length = 1.0f;
    float curl = 0.0f;   // helix radius at the tip, as a fraction of the length
    float noise = 0.0f;  // random wander over the whole strand, as a fraction of the length
    float color[3] = {0.45f, 0.3f, 0.2f};
    float thickness = 0.01f;  // at the root; strands taper to a fifth of it at the tip
    uint32_t omitArrays = 0;  // HAIR array bits left out of the file
    std::string output;
};

// Parses the command line (without the program name). False with a one-line reason
// when an option is unknown, lacks its value, or its value is out of range.
bool parseGroomOptions(int argc, const char* const* argv, GroomOptions& options, std::string& error);

extern const char* const kGroomUsage;

}  // namespace hairgen
