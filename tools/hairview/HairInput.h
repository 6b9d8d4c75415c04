// Strands from a HAIR file, read by the hair library's own reader so that the picture
// shows what the exporter and the procedural would emit.
#pragma once

#include <string>

#include "HairData.h"
#include "StrandSet.h"

namespace hairview {

// The strands the exporter would emit: every strand of at least two points, with the
// file's per-point arrays or its header's defaults, the colours and opacities at half
// precision. The arrays of `hair` are emptied as they are taken.
StrandSet strandsOfHair(hair::HairData&& hair);

// Reads the HAIR file at path; false with a one-line reason in `error`.
bool readHairStrands(const std::string& path, StrandSet& strands, std::string& error);

}  // namespace hairview
