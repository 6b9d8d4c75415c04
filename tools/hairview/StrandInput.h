// The strands of the input file, whichever kind it is: a HAIR file is told by its
// signature, anything else is read as RIB.
#pragma once

#include <string>

#include "StrandSet.h"

namespace hairview {

// False, with a one-line reason in `error`, when the file cannot be read in full or
// holds nothing to draw.
bool readStrands(const std::string& path, StrandSet& strands, std::string& error);

}  // namespace hairview
