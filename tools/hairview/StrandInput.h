// The strands of the input file, whichever kind it is: a HAIR file is told by its
// signature, anything else is read as RIB.
#pragma once

#include <optional>
#include <string>

#include "SceneCamera.h"
#include "StrandSet.h"

namespace hairview {

// False, with a one-line reason in `error`, when the file cannot be read in full or
// holds nothing to draw. `camera`, when given, is set to the camera of a RIB file's
// first frame, if it has one.
bool readStrands(const std::string& path, StrandSet& strands, std::string& error,
                 std::optional<SceneCamera>* camera = nullptr);

}  // namespace hairview
