// Writes hair in the HAIR format. Refuses hair whose counts do not add up, so that
// everything it writes reads back.
#pragma once

#include <string>

#include "HairData.h"

namespace hair {

// True when the whole file was written; on failure a one-line reason in `error`, no
// partial file under the name, and an earlier file of the name as it was
// (os::FileReplacement).
bool writeHairFile(const char* path, const HairData& hair, std::string& error);

// Why the hair could not be written as it stands, or empty when it can.
std::string checkHairCounts(const HairData& hair);

}  // namespace hair
