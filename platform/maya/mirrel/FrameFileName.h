// The name a cache export writes under: the given name with the frame number before
// its extension ("cache.rib", frame 12: "cache.0012.rib").
#pragma once

#include <string>

namespace mirrel_maya {

// A name that already carries the frame keeps it once, so that a generator that hands
// back the last final name gets the same name again.
std::string frameFileName(const std::string& name, long frame);

}  // namespace mirrel_maya
