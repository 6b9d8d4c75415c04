// A bound as RIB writes it, "[x0 x1 y0 y1 z0 z1]": what hairinfo prints for a TD to paste
// into a procedural and what hairrib notes at the top of its RIB, alike to the digit.
#pragma once

#include <string>

namespace rib_bound_text {

// Each value in the shortest text that reads back to the same float, so that the bound
// read back holds exactly what it held: a rounded text could cut off the outermost
// strand.
std::string ribBoundText(const float bound[6]);

}  // namespace rib_bound_text
