// The hair of a Maya node as the hair plug-in stand-in grows it: a groom seeded by the
// node's name, so that one node always gets the same hair, placed by the node's matrix.
#pragma once

#include "HairData.h"
#include "ritypes.h"

namespace corvane_maya {

hair::HairData growNodeGroom(const char* objectName, const RtFloat matrix[16]);

// The box around every point, widened by half the widest strand; false for hair
// without points.
bool boundOfHair(const hair::HairData& hair, RtBound bound);

}  // namespace corvane_maya
