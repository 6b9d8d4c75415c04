// Reads a HAIR file, trusting nothing in it: every count is checked against the
// others and against the file's size before any array is allocated.
#pragma once

#include <string>

#include "HairData.h"

namespace hair {

// True when the whole file is valid; otherwise false with a one-line reason in
// `error` and `out` left empty.
bool readHairFile(const char* path, HairData& out, std::string& error);

}  // namespace hair
