// What a technical director asks of a groom before rendering it: how much hair, which
// arrays the file holds and what stands in for the others, and the bound a procedural
// holding it needs.
#pragma once

#include <cstdint>
#include <string>

#include "HairData.h"
#include "ritypes.h"

namespace hairinfo {

struct GroomFigures {
    uint32_t strands = 0;
    uint32_t points = 0;
    uint32_t arrays = 0;  // hair::HairArrays bits
    // The header's defaults, as the file holds them, used or not.
    float defaultThickness = 0;
    float defaultTransparency = 0;
    float defaultColor[3] = {0, 0, 0};
    // Segments per strand, from the segments array or the header's default; set when
    // there is a strand.
    bool hasSegments = false;
    uint32_t fewestSegments = 0;
    uint32_t mostSegments = 0;
    // The hair library's bound of the drawn strands; set when a strand can be drawn.
    bool hasBound = false;
    RtBound bound = {0, 0, 0, 0, 0, 0};
    // The header's free text, up to its first NUL byte.
    std::string description;
};

GroomFigures figuresOf(const hair::HairData& hair);

// The arrays in the order the file holds them, with the names the format gives them.
struct ArrayName {
    hair::HairArrays bit;
    const char* name;
};
constexpr ArrayName kArrayNames[] = {{hair::kSegmentsArray, "segments"},
                                     {hair::kPointsArray, "points"},
                                     {hair::kThicknessArray, "thickness"},
                                     {hair::kTransparencyArray, "transparency"},
                                     {hair::kColorArray, "color"}};

}  // namespace hairinfo
