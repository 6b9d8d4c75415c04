// Strands from a HAIR file, read by the hair library's own reader so that the picture
// shows what the exporter and the procedural would emit.
#pragma once

#include <string>

#include "HairData.h"
#include "StrandSet.h"

namespace hairview {

// The strands the exporter would emit: every strand of at least two points, with the
// file's per-point arrays or its header's defaults. The points and widths are taken
// from `hair`, not copied; the colours and opacities are kept at half precision.
StrandSet strandsOfHair(hair::HairData&& hair);

// Reads the HAIR file at path; false with a one-line reason in `error`.
bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error);

}  // namespace hairview
